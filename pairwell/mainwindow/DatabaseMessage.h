#pragma once

#include "pairwell/members/MemberDatabase.h"

// What the user is told when the member database could not be used: which
// file and what is wrong. The title is "Pairwell", the icon critical.
QString DatabaseProblemMessage(const DatabaseProblem &problem);

// Tells the user that the member database could not be used: which file and
// what is wrong, in a box with the critical icon. The window carries on.
void ReportDatabaseProblem(const DatabaseProblem &problem);

#pragma once

#include "pairwell/members/MemberDatabase.h"

// Tells the user that the member database could not be used: which file and
// what is wrong, in a box with the critical icon. The window carries on.
void ReportDatabaseProblem(const DatabaseProblem &problem);

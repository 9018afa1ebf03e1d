#pragma once

#include "corvana/print/Printout.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/FileProblem.h"
#include "corvana/settings/Settings.h"

#include <QString>

// The boxes that tell the user what the domain code reported. The records,
// settings and printouts only hand back what went wrong; every window shows
// it through these, so each problem has one text, icon and title wherever
// it happens.

// "<description>- Error with saving file <path>" (or "getting"), "Error".
void showProblem(const FileProblem &problem);
// "<description>- Could not write profile <section> <key> <value>",
// "Error", one box for each.
void showProblems(const SettingsProblems &problems);
// The failure of a save or load, then the settings it could not record.
void showProblems(const FileOutcome &outcome);
// A failed run (critical) or one called off midway (information).
void showProblem(const PrintProblem &problem);
// The failure's description, titled after the operation.
void showProblem(const ToolkitProblem &problem);

// Shows the field toolkit's failures in their boxes from now on (main()).
void showToolkitProblemsInBoxes();

// Before a rolodex file is loaded: true when it looks like text, or when
// the user answers Yes to opening one that does not.
bool confirmLoad(const QString &path);

#pragma once

#include <QString>

namespace platform {

// The folder that holds a program's settings, database, results and help.
// The environment variable `overrideVariable` (CORVANA_HOME, PAIRWELL_HOME)
// names it when set; otherwise it is the executable's folder, or the
// per-user data folder when the executable's folder cannot be written.
// Returned without a trailing separator, created when missing.
QString programFolder(const char *overrideVariable);

// `folder` and `fileName` joined with exactly one '/'.
QString pathInFolder(const QString &folder, const QString &fileName);

// The help file `fileName`: the one in the program folder when it is there
// (a user's own copy), otherwise the one that ships beside the executable.
QString helpFilePath(const char *overrideVariable, const QString &fileName);

} // namespace platform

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

} // namespace platform

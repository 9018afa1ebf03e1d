#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The folder that holds a program's data (database, results) and, run from
// its build folder, its settings and help. The environment variable
// `overrideVariable` (CORVANA_HOME, PAIRWELL_HOME) names it when set. An
// installed program never writes beside its executable: its folder is the
// per-user data folder. Otherwise it is the executable's folder, or the
// per-user data folder when the executable's folder cannot be written.
// Returned without a trailing separator, created when missing.
QString programFolder(const char *overrideVariable);

// The folder of the program's settings file: the per-user configuration
// folder of an installed program, the program folder otherwise (and always
// when `overrideVariable` is set). Created when missing.
QString settingsFolder(const char *overrideVariable);

// `folder` and `fileName` joined with exactly one '/'.
QString pathInFolder(const QString &folder, const QString &fileName);

// The help file `fileName`: the one in the program folder when it is there
// (a user's own copy), otherwise the one that ships with the program:
// beside the executable in the build folder, in `share/<program>/` when
// installed.
QString helpFilePath(const char *overrideVariable, const QString &fileName);

// The folder of the files an installed program ships (help pages, sample
// file): `<prefix>/share/<executable name>` beside the `<prefix>/bin` that
// holds the executable. Empty when the executable does not lie in such a
// layout, as in the build folder.
QString installedDataFolder(const QString &executablePath);

// True when this program runs installed (see installedDataFolder).
bool isInstalled();

// Copies `fileName` into `folder` from the first of `earlierFolders` that
// holds it, unless `folder` has one already. Returns the path copied from,
// or an empty string when nothing was copied.
QString adoptFile(const QString &fileName, const QString &folder, const QStringList &earlierFolders);

// At the start of an installed program (no `overrideVariable` set): keeps
// the settings of earlier runs by copying the settings file `fileName`, when
// the per-user configuration folder has none, from the build folder the
// program was built in (`buildFolder`) or from the per-user data folder, where
// a program with an unwritable folder kept it. The originals stay untouched.
QString adoptEarlierSettings(const char *overrideVariable, const QString &fileName, const QString &buildFolder);

} // namespace platform

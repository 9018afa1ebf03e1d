#pragma once

#include <QString>

// Copying a rolodex file byte for byte, as cloning does. The copy is
// written beside the target and put in its place only once it is complete
// (FileReplacer), so a copy that fails leaves neither a half file nor a
// changed target behind.

// True when both paths name one and the same existing file, whatever way
// they name it (another spelling of the path, a symbolic link, a hard link).
bool isSameFile(const QString &first, const QString &second);

// Copies `source` to `target`, replacing a target that exists. The empty
// text on success, else the system's description of the failure.
QString copyFile(const QString &source, const QString &target);

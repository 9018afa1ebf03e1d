#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Starting the command line of an associated file. The line is the
// program's path, one space and the file's path, nothing quoted, so a path
// with spaces cannot be told from arguments by splitting at spaces, and a
// shell would run whatever `;`, `$(...)` or quotes in a file name say.
// Instead the program is found by what is known to be a program, and the
// rest of the line is handed to it as one argument, without a shell and
// without changing its letter case (file systems here tell case apart).

struct ProgramCall {
    QString program;
    QStringList arguments;
};

// The program and argument of `line`. The program is the longest of
// `registeredPrograms` that the line starts with, followed by a space or
// the line's end (matched exactly, or failing that without regard to
// letter case, as paths on Windows are); failing that, the longest leading
// part of the line, ending before a space or at the line's end, that is an
// existing executable file given by its full path. Nothing when neither is
// found: the line then names no program that may be started.
std::optional<ProgramCall> splitCommandLine(const QString &line, const QStringList &registeredPrograms);

struct StartResult {
    bool started = false;
    // The system's description of the failure.
    QString error;
};

// Starts the program of `line` on its own, not waiting for it; the
// programs registered in the settings file are the known ones.
StartResult startCommandLine(const QString &line);

// The paths of the registered programs, in their order.
QStringList registeredProgramPaths();

#pragma once

#include <QString>

#include <optional>

class QCommandLineParser;

namespace platform {

// What a program's command line may hold besides options.
enum class Arguments { None, Any };

// Reads the program's command line before any window exists, so that
// --help, --version and a mistyped option need no display. `parser` holds
// the program's own options; --help and --version are added here, and Qt's
// own window options (-style fusion, -platform offscreen, ...) are accepted
// and left to the application object that follows. Needs a running
// QCoreApplication that carries the program's name and version.
// Returns the exit code when the program is to end at once: 0 after --help
// or --version (printed on standard output), 2 after a command line it
// cannot take (one line on standard error); nothing when the program runs.
std::optional<int> readCommandLine(QCommandLineParser &parser, Arguments arguments);

} // namespace platform

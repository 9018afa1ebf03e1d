/*
 * Parses the process arguments with Qt's parser and decides whether the program stops at once.
 * readCommandLine adds --help, --version and Qt's window options, then parses. It returns an exit
 * code for help, version or a rejected command line, or nullopt to let the program run. The local
 * helpers write help and version text to standard output and errors to standard error.
 */
#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace platform {

namespace {

// The exit code for a command line that cannot be taken.
constexpr int UsageExitCode = 2;

// The options QGuiApplication and QApplication take out of the command
// line themselves; they are valid here too, and hidden from --help.
void acceptQtWindowOptions(QCommandLineParser &parser)
{
    // These are declared with a value name so the parser consumes the following word, as in
    // "-style fusion". Without that, "fusion" would count as a positional argument.
    const char *const withValue[] = {
        "platform",     "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry", "geometry", "qwindowtitle",
        "title",        "qwindowicon",        "icon",          "display", "session",         "style",    "stylesheet",
        "qmljsdebugger"};
    // These take no value.
    const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "testability"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString commandName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

int usageError(QString message)
{
    // Newlines in the parser's error become spaces so the message stays on one line.
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // For a binary named prog this prints, for example, "prog: Unexpected argument 'x'. Try 'prog
    // --help'.".
    const QString line = commandName() + QStringLiteral(": ") + message + QStringLiteral(" Try '") + commandName()
                         + QStringLiteral(" --help'.\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    return UsageExitCode;
}

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Flushes so the text appears before the caller ends the process.
    std::fflush(stdout);
}

} // namespace

std::optional<int> readCommandLine(QCommandLineParser &parser, Arguments arguments)
{
    // Makes "-style" read as the long option style rather than as the letters s, t, y, l and e.
    // Qt's single-dash window options rely on this.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Our own, rather than addHelpOption(): Qt's adds --help-all, whose
    // list of Qt's options only QCommandLineParser::process() can print,
    // and that ends the process on the spot.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show these options and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    acceptQtWindowOptions(parser);

    // parse() reports an unknown option or a missing value here instead of ending the process.
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        print(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()
              + QLatin1Char('\n'));
        return 0;
    }
    // With Arguments::Any, positional arguments are left for the caller to read from the parser.
    if (arguments == Arguments::None && !parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()));
    return std::nullopt;
}

} // namespace platform

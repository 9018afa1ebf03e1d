#include "corvana/exchange/ExchangeCommand.h"
#include "corvana/mainwindow/FirstStart.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/session/ProblemBoxes.h"
#include "platform/CommandLine.h"
#include "platform/ProgramFolder.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QStringList>

namespace {

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Corvana"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CORVANA_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    // Importing and exporting contacts needs no window, nor a display.
    if (isExchangeCommand(argc, argv))
        return runExchangeCommandLine(argc, argv);

    QCommandLineParser commandLine;
    commandLine.setApplicationDescription(QStringLiteral("Corvana, the address book of rolodex files (*.crv)."));
    commandLine.addPositionalArgument(QStringLiteral("file"),
                                      QStringLiteral("The rolodex file to open; without it, the launcher opens."),
                                      QStringLiteral("[file]"));
    // Listed for --help only: a command line that holds them has been
    // carried out above, without a window.
    commandLine.addOptions(exchangeOptions());
    {
        // No display is needed to answer --help or a mistyped option.
        QCoreApplication reader(argc, argv);
        nameTheProgram();
        if (const std::optional<int> exitCode = platform::readCommandLine(commandLine, platform::Arguments::Any))
            return *exitCode;
    }

    QApplication app(argc, argv);
    nameTheProgram();
    // The menu entry's icon on the windows and in the task bar. Not the
    // 256-pixel one: on X11 it would not fit in one request, and the
    // window would get no icon at all.
    QIcon icon(QStringLiteral(":/icons/corvana-128.png"));
    icon.addFile(QStringLiteral(":/icons/corvana-48.png"));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvanapairwell.Corvana"));
    platform::installQtPlatform();
    showToolkitProblemsInBoxes();

    platform::adoptEarlierSettings("CORVANA_HOME", QStringLiteral("Corvana.ini"), QStringLiteral(CORVANA_BUILD_FOLDER));
    CreateFirstSettings();

    CorvanaSession session;
    // The command line is one path, even when it holds spaces.
    frmMain window(session, commandLine.positionalArguments().join(QLatin1Char(' ')));
    // The program ends when the main window has unloaded: the launcher's
    // Exit, Exit without an open file, or the close box.
    QObject::connect(&window, &frmMain::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The start-up, the launcher's modal loop included, runs from the event
    // loop, so that its end reaches the application's quit.
    QMetaObject::invokeMethod(&window, &frmMain::Start, Qt::QueuedConnection);
    return app.exec();
}

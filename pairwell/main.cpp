#include "pairwell/mainwindow/DatabaseMessage.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "platform/CommandLine.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMetaObject>
#include <QStandardPaths>
#include <QStringList>

namespace {

constexpr int DemoMemberCount = 300;

// "--demo": a practice database of made-up members in the per-user data
// folder (e.g. ~/.local/share/Pairwell/demo), made on the first demo start
// and kept afterwards, so trying things out never touches real members.
void useDemoFolder()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("demo"));
    QDir().mkpath(folder);
    qputenv("PAIRWELL_HOME", QDir::toNativeSeparators(folder).toLocal8Bit());
    const QString database = DefaultDatabasePath();
    if (QFileInfo::exists(database))
        return;
    DatabaseProblem problem;
    if (!MemberGenerator().CreateDatabase(database, DemoMemberCount, &problem))
        ReportDatabaseProblem(problem);
}

void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pairwell"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PAIRWELL_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser commandLine;
    commandLine.setApplicationDescription(QStringLiteral("Pairwell, the member tool of a dating service."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Work on a practice database of made-up members, kept apart from the "
                                                 "real one."));
    commandLine.addOption(demo);
    {
        // No display is needed to answer --help or a mistyped option.
        QCoreApplication reader(argc, argv);
        nameTheProgram();
        if (const std::optional<int> exitCode = platform::readCommandLine(commandLine, platform::Arguments::None))
            return *exitCode;
    }

    QApplication application(argc, argv);
    nameTheProgram();
    // The menu entry's icon on the windows and in the task bar. Not the
    // 256-pixel one: on X11 it would not fit in one request, and the
    // window would get no icon at all.
    QIcon icon(QStringLiteral(":/icons/pairwell-128.png"));
    icon.addFile(QStringLiteral(":/icons/pairwell-48.png"));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.corvanapairwell.Pairwell"));
    platform::installQtPlatform();
    const bool practice = commandLine.isSet(demo);
    if (practice)
        useDemoFolder();
    frmPatientInfo window;
    window.setPracticeMode(practice);
    // Start-up reports database problems in message boxes: it runs from the
    // event loop, and the window shows once it is sized and placed.
    QMetaObject::invokeMethod(
        &window,
        [&window] {
            window.Start();
            window.show();
        },
        Qt::QueuedConnection);
    return application.exec();
}

#include "pairwell/mainwindow/DatabaseMessage.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pairwell"));
    platform::installQtPlatform();
    const bool practice = QApplication::arguments().contains(QStringLiteral("--demo"));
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

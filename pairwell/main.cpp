/*
 * Reads the command line under a window-less application first. It turns away wrong combinations
 * with exit code 2 and runs the copy and import jobs to completion without a display. Only when no
 * job was chosen does it build the graphical application, set its icon and desktop name, switch to
 * the practice database for --demo, and hand the patient window's start to the event loop. The
 * --database option and the demo folder reach the rest of the program through environment
 * variables set here before a database path is asked for.
 */
#include "pairwell/mainwindow/DatabaseMessage.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberTransfer.h"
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

#include <cstdio>

namespace {

// How many made-up members a new practice database gets.
constexpr int DemoMemberCount = 300;

// "--demo": a practice database of made-up members in the per-user data
// folder (e.g. ~/.local/share/Pairwell/demo), made on the first demo start
// and kept afterwards, so trying things out never touches real members.
void useDemoFolder()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).filePath(QStringLiteral("demo"));
    QDir().mkpath(folder);
    // Both environment changes come before DefaultDatabasePath is asked below, so the path is
    // worked out with them in place.
    qputenv("PAIRWELL_HOME", QDir::toNativeSeparators(folder).toLocal8Bit());
    qunsetenv("PAIRWELL_DATABASE"); // the practice members only
    const QString database = DefaultDatabasePath();
    // An existing practice database is kept as it is, with any changes made in earlier demo runs.
    if (QFileInfo::exists(database))
        return;
    DatabaseProblem problem;
    // A failed creation is reported, and start-up goes on.
    if (!MemberGenerator().CreateDatabase(database, DemoMemberCount, &problem))
        ReportDatabaseProblem(problem);
}

// One line on standard error, as the jobs without a window report.
void printError(const QString &line)
{
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void printLine(const QString &line)
{
    // Flushed at once so progress lines show while a long job is still running.
    std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

QString problemLine(const DatabaseProblem &problem)
{
    return problem.file + QStringLiteral(": ") + problem.description;
}

// Prints "Copied N of M members" (or rows) each time another tenth is done.
TransferProgress tenthsPrinter(const QString &verb, const QString &unit)
{
    // lastTenth starts at -1, so the first call always prints. With 300 members, done 29 gives
    // tenth 0, done 30 gives 1 and prints, and done 59 is still 1 and stays quiet; a total of 0
    // counts as tenth 10.
    return [verb, unit, lastTenth = -1](qint64 done, qint64 total) mutable {
        const int tenth = total > 0 ? static_cast<int>(done * 10 / total) : 10;
        if (tenth == lastTenth)
            return;
        lastTenth = tenth;
        printLine(QStringLiteral("%1 %2 of %3 %4").arg(verb).arg(done).arg(total).arg(unit));
    };
}

int copyDatabase(const QString &from, const QString &to, bool replace)
{
    CopyReport report;
    DatabaseProblem problem;
    if (!CopyMembers(from, to, replace, &report, &problem,
                     tenthsPrinter(QStringLiteral("Copied"), QStringLiteral("members")))) {
        printError(problemLine(problem));
        // A failed job exits with 1 and a completed one with 0.
        return 1;
    }
    printLine(QStringLiteral("All %1 members copied to %2; the counts agree.")
                  .arg(report.copied)
                  .arg(DatabaseDisplayName(to)));
    return 0;
}

int importMembers(const QString &csvPath, const QString &to)
{
    ImportReport report;
    DatabaseProblem problem;
    const bool done = ImportMembers(csvPath, to, &report, &problem,
                                    tenthsPrinter(QStringLiteral("Read"), QStringLiteral("rows")));
    // Refused rows are listed even when the import as a whole failed.
    for (const QString &refusal : report.refusals)
        printError(csvPath + QLatin1Char(' ') + refusal);
    if (!done) {
        printError(problemLine(problem));
        return 1;
    }
    printLine(QStringLiteral("%1 members added to %2, %3 rows refused.")
                  .arg(report.added)
                  .arg(DatabaseDisplayName(to))
                  .arg(report.refusals.size()));
    // A completed import with refused rows still exits with 1, so the exit code shows that not
    // every row went in.
    return report.refusals.isEmpty() ? 0 : 1;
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
    const QCommandLineOption database(
        QStringLiteral("database"),
        QStringLiteral("Work on the member database at LOCATION: a postgresql:// address of a shared server "
                       "(postgresql://[user@]server[:port]/database; no password: the server's own ~/.pgpass, "
                       "service file or peer login apply) or the path of an SQLite file. Without it, "
                       "PAIRWELL_DATABASE names it, else dating.db in the program folder."),
        QStringLiteral("LOCATION"));
    const QCommandLineOption copy(QStringLiteral("copy-database"),
                                  QStringLiteral("Copy every member of the database FROM to the database TO (each "
                                                 "a path or a postgresql:// address), check the counts, and exit."),
                                  QStringLiteral("FROM TO"));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     QStringLiteral("With --copy-database: replace the members the target holds "
                                                    "(without it, a target holding members is refused)."));
    const QCommandLineOption import(QStringLiteral("import-members"),
                                    QStringLiteral("Add the members of the CSV file FILE (a header row of the table's "
                                                   "column names) to the member database, and exit."),
                                    QStringLiteral("FILE"));
    commandLine.addOption(demo);
    commandLine.addOption(database);
    commandLine.addOption(copy);
    commandLine.addOption(replace);
    commandLine.addOption(import);
    {
        // No display is needed to answer --help or a mistyped option, nor
        // for the jobs that need no window.
        QCoreApplication reader(argc, argv);
        nameTheProgram();
        // A value here means the command line was answered or refused, and that value is the exit
        // code.
        if (const std::optional<int> exitCode = platform::readCommandLine(commandLine, platform::Arguments::Any))
            return *exitCode;
        const QStringList arguments = commandLine.positionalArguments();
        auto usage = [](const QString &message) {
            printError(QStringLiteral("pairwell: ") + message + QStringLiteral(" Try 'pairwell --help'."));
            // Usage mistakes exit with 2, apart from the 1 of a failed job.
            return 2;
        };
        // With --copy-database, FROM is the option's value and TO the one positional argument:
        // "--copy-database a.db b.db" gives the value a.db and the arguments [b.db]. Without it,
        // no positional argument is allowed.
        if (commandLine.isSet(copy) ? arguments.size() != 1 : !arguments.isEmpty())
            return usage(commandLine.isSet(copy) ? QStringLiteral("--copy-database takes two databases, FROM and TO.")
                                                 : QStringLiteral("Unexpected argument '%1'.").arg(arguments.first()));
        if (commandLine.isSet(demo)
            && (commandLine.isSet(database) || commandLine.isSet(copy) || commandLine.isSet(import)))
            return usage(QStringLiteral("--demo works on its own practice database; it takes no other database."));
        if (commandLine.isSet(copy) && commandLine.isSet(import))
            return usage(QStringLiteral("Give --copy-database or --import-members, not both."));
        if (commandLine.isSet(replace) && !commandLine.isSet(copy))
            return usage(QStringLiteral("--replace goes with --copy-database."));
        if (commandLine.isSet(database))
            qputenv("PAIRWELL_DATABASE", commandLine.value(database).toLocal8Bit());
        if (commandLine.isSet(copy))
            return copyDatabase(commandLine.value(copy), arguments.first(), commandLine.isSet(replace));
        if (commandLine.isSet(import))
            return importMembers(commandLine.value(import), DefaultDatabasePath());
    }

    // From here on the program needs a display.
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
    // Runs after nameTheProgram, so the per-user data folder of the demo is the one for Pairwell.
    if (practice)
        useDemoFolder();
    frmPatientInfo window;
    // Set before Start runs, which happens only once the event loop is going.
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

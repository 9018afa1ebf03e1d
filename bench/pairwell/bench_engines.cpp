// The member database on a shared PostgreSQL server beside the SQLite
// file, with 100,000 and 1,000,000 members: start-up, moving a view,
// last-name search, "Save All Info" and Find Matches, and the bytes the
// program received per search. The server is the throwaway one ./run bench
// starts (its socket folder in PAIRWELL_BENCH_SERVER); without it only the
// file is measured. Aim: Find Matches at 1,000,000 members under 250 ms.

#include "MemberWindowBench.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/match/MatchEngine.h"
#include "pairwell/members/MemberCursor.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberTransfer.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <functional>
#include <sys/socket.h>

namespace {
std::atomic<qint64> g_received{0};
} // namespace

// Every byte the process receives from a socket passes here (the
// benchmark exports its symbols, so the PostgreSQL client library's calls
// of recv() come here first): what the program received from the server.
extern "C" ssize_t recv(int socket, void *buffer, size_t length, int flags)
{
    using Recv = ssize_t (*)(int, void *, size_t, int);
    static const Recv real = reinterpret_cast<Recv>(dlsym(RTLD_NEXT, "recv"));
    const ssize_t received = real(socket, buffer, length, flags);
    if (received > 0)
        g_received += received;
    return received;
}

namespace {

using namespace bench;

QTextStream out(stdout);

qint64 fileBytesRead();

// Bytes this process has received from sockets (the server) and read from
// files (the SQLite file) so far.
qint64 bytesRead()
{
    return g_received + fileBytesRead();
}

qint64 fileBytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

void report(const QString &engine, int members, const QString &what, double ms, const QString &note = QString())
{
    out << QStringLiteral("  %1 %2 members  %3 %4 ms%5\n")
               .arg(engine, -10)
               .arg(members, 9)
               .arg(what, -40)
               .arg(ms, 9, 'f', 2)
               .arg(note.isEmpty() ? QString() : QStringLiteral("  (") + note + QLatin1Char(')'));
    out.flush();
}

// Runs `statement` on the bench server's maintenance database.
bool onServer(const QString &folder, const QString &statement)
{
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench-admin"));
        db.setHostName(folder);
        db.setUserName(QStringLiteral("postgres"));
        db.setDatabaseName(QStringLiteral("postgres"));
        // "Does not exist, skipping" is no news here.
        done = db.open() && QSqlQuery(db).exec(QStringLiteral("SET client_min_messages = warning"))
               && QSqlQuery(db).exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-admin"));
    return done;
}

// The window on `location`: start-up, views, search, Save All Info.
void measureWindow(const QString &engine, const QString &location, int members)
{
    qputenv("PAIRWELL_DATABASE", location.toLocal8Bit());
    platform::RecordingDialogs dialogs;
    QElapsedTimer timer;
    timer.start();
    auto window = std::make_unique<frmPatientInfo>();
    window->Start();
    window->show();
    QApplication::processEvents();
    report(engine, members, QStringLiteral("start-up until the window is usable"), timer.nsecsElapsed() / 1e6);
    frmPatientInfo &w = *window;
    report(engine, members, QStringLiteral("Data1 next row"), medianMs(30, [&] { arrow(w, "Data1", "MoveNext"); }));
    report(engine, members, QStringLiteral("Data1 last row"), medianMs(10, [&] { arrow(w, "Data1", "MoveLast"); }));
    report(engine, members, QStringLiteral("last-name search \"müller\""), medianMs(10, [&] {
               dialogs.inputAnswers.enqueue(QStringLiteral("müller"));
               click(w, "cmdSearch");
           }));
    enterBenchMember(w);
    dialogs.clearShown();
    report(engine, members, QStringLiteral("\"Save All Info\" (views refreshed)"),
           medianMs(5, [&] { click(w, "cmdSaveAll"); }));
    if (const QString unexpected = unlessMemberAdded(dialogs); !unexpected.isEmpty())
        out << "  unexpected: " << unexpected << "\n";
    qunsetenv("PAIRWELL_DATABASE");
}

// Find Matches for the first `searches` members: median time and bytes
// received; `results` gets the best rows, to compare the engines.
void measureMatching(const QString &engine, const QString &location, int members, QList<QList<MatchRow>> *results)
{
    MemberCursor cursor(location);
    QList<MemberKey> keys;
    for (bool more = cursor.MoveFirst(); more && keys.size() < 15; more = cursor.MoveNext()) {
        const Member m = *cursor.Current();
        keys.append({m.FirstName, m.LastName, m.HomePhone});
    }
    MemberStore store(location);
    MatchEngine match(store);
    QList<double> times;
    QList<double> bytes;
    qsizetype candidates = 0;
    for (const MemberKey &key : keys) {
        const auto profile = store.FindMember(key.FirstName, key.LastName, key.HomePhone);
        if (!profile)
            continue;
        const qint64 before = bytesRead();
        QElapsedTimer timer;
        timer.start();
        const auto ranking = match.Rank(*profile);
        times.append(timer.nsecsElapsed() / 1e6);
        bytes.append(bytesRead() - before);
        if (!ranking) {
            out << "  failed: " << store.lastProblem().description << "\n";
            return;
        }
        candidates += ranking->candidateCount;
        results->append(ranking->best);
    }
    if (times.isEmpty())
        return;
    report(engine, members, QStringLiteral("Find Matches (median of %1 members)").arg(times.size()), medianOf(times),
           QStringLiteral("%1 candidates on average; %2 kB received or read per search")
               .arg(candidates / times.size())
               .arg(medianOf(bytes) / 1024, 0, 'f', 1));
}

void run(int members, const QString &serverFolder)
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString file = home.filePath(QStringLiteral("dating.db"));
    QElapsedTimer timer;
    timer.start();
    DatabaseProblem problem;
    if (!MemberGenerator().CreateDatabase(file, members, &problem)) {
        out << "generation failed: " << problem.description << "\n";
        return;
    }
    report(QStringLiteral("SQLite"), members, QStringLiteral("generate (one transaction)"), timer.nsecsElapsed() / 1e6);
    QList<QList<MatchRow>> fileResults;
    measureMatching(QStringLiteral("SQLite"), file, members, &fileResults);
    measureWindow(QStringLiteral("SQLite"), file, members);
    if (serverFolder.isEmpty())
        return;

    const QString database = QStringLiteral("pairwell_bench_%1").arg(members);
    onServer(serverFolder, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
    if (!onServer(serverFolder, QStringLiteral("CREATE DATABASE %1").arg(database))) {
        out << "  cannot create a database on the bench server\n";
        return;
    }
    const QString server = QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(database, serverFolder);
    // The same members, copied: the file's changes by the window come
    // after the copy, so matching is compared on the generated members.
    MemberGenerator().CreateDatabase(file, members, &problem);
    timer.restart();
    CopyReport copied;
    if (!CopyMembers(file, server, false, &copied, &problem)) {
        out << "  copy failed: " << problem.description << "\n";
        return;
    }
    report(QStringLiteral("PostgreSQL"), members, QStringLiteral("pairwell --copy-database from the file"),
           timer.nsecsElapsed() / 1e6);
    QList<QList<MatchRow>> serverResults;
    measureMatching(QStringLiteral("PostgreSQL"), server, members, &serverResults);
    out << (serverResults == fileResults ? "  Find Matches: the same best rows on both engines\n"
                                         : "  Find Matches: THE ENGINES DIFFER\n");
    measureWindow(QStringLiteral("PostgreSQL"), server, members);
    onServer(serverFolder, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QString serverFolder = qEnvironmentVariable("PAIRWELL_BENCH_SERVER");
    out << "Pairwell on PostgreSQL beside SQLite (times: medians; aim: Find Matches at 1,000,000 members under "
           "250 ms)\n";
    if (serverFolder.isEmpty())
        out << "  PAIRWELL_BENCH_SERVER names no server (./run bench starts one): SQLite only\n";
    QList<int> sizes;
    for (const QString &argument : application.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int members : sizes)
        run(members, serverFolder);
    return 0;
}

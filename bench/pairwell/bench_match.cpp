// How long staff wait for "Find Matches" with a large member table: from
// the click until the best ten are known and shown, with 100,000 and
// 1,000,000 members, split into look-up, scoring, sort and output.
// Baseline: reading the fifty answers of every candidate row once, each
// row by its number (what any engine that scores the rows must at least
// read).

#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/match/MatchEngine.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberStore.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <functional>

namespace {

QTextStream out(stdout);

double medianOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// The processor time this process has used, in milliseconds: the wall
// time less the waits for the disk and for other programs.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Median of `repeats` runs of `work`, in milliseconds; `cpu` gets the
// median processor time.
double medianMs(int repeats, const std::function<void()> &work, double *cpu = nullptr)
{
    QList<double> times;
    QList<double> cpuTimes;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer timer;
        const double cpuStart = cpuMs();
        timer.start();
        work();
        times.append(timer.nsecsElapsed() / 1e6);
        cpuTimes.append(cpuMs() - cpuStart);
    }
    if (cpu)
        *cpu = medianOf(cpuTimes);
    return medianOf(times);
}

void report(const QString &what, int members, double ms, const QString &note = QString())
{
    out << QStringLiteral("  %1 members  %2  %3 ms%4\n")
               .arg(members, 9)
               .arg(what, -46)
               .arg(ms, 9, 'f', 2)
               .arg(note.isEmpty() ? QString() : QStringLiteral("  (") + note + QLatin1Char(')'));
    out.flush();
}

// The process's peak resident memory since the last reset, in MB (Linux).
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void run(int members)
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString database = home.filePath(QStringLiteral("dating.db"));
    platform::RecordingDialogs dialogs;
    DatabaseProblem problem;
    if (!MemberGenerator().CreateDatabase(database, members, &problem)) {
        out << "generation failed: " << problem.description << "\n";
        return;
    }
    out << QStringLiteral("  %1 members in %2 MB\n").arg(members, 9).arg(QFileInfo(database).size() / 1e6, 0, 'f', 0);

    // The member: the first one of the table, as the window opens on it.
    MemberStore store(database);
    QString first, last, phone;
    {
        MemberConnection connection(database);
        QSqlQuery query(connection.database());
        query.exec(QStringLiteral("SELECT FirstName, LastName, HomePhone FROM People ORDER BY rowid LIMIT 1"));
        query.next();
        first = query.value(0).toString();
        last = query.value(1).toString();
        phone = query.value(2).toString();
    }

    // The engine's call, step by step.
    MatchEngine engine(store);
    QList<double> findMember, lookUp, scoring, sort;
    qsizetype candidates = 0;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto member = store.FindMember(first, last, phone);
        findMember.append(timer.nsecsElapsed() / 1e6);
        const auto ranking = engine.Rank(*member);
        candidates = ranking->candidateCount;
        lookUp.append(ranking->timings.lookUp / 1e6);
        scoring.append(ranking->timings.scoring / 1e6);
        sort.append(ranking->timings.sort / 1e6);
    }
    const QString count = QStringLiteral("%1 candidates").arg(candidates);
    report(QStringLiteral("FindMember"), members, medianOf(findMember));
    report(QStringLiteral("look-up: candidates' answer codes, ten names"), members, medianOf(lookUp), count);
    report(QStringLiteral("scoring"), members, medianOf(scoring));
    report(QStringLiteral("QSort"), members, medianOf(sort));

    // Baseline: every candidate row's fifty answers, read once.
    QList<qint64> rows;
    {
        const auto member = store.FindMember(first, last, phone);
        store.RankCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax,
                             [&](const QList<CandidateAnswers> &found) {
                                 for (const CandidateAnswers &candidate : found)
                                     rows.append(candidate.row);
                                 return QList<qsizetype>();
                             });
    }
    double baselineCpu = 0;
    const double baseline = medianMs(
        3,
        [&] {
            MemberConnection connection(database);
            connection.beginRead();
            QSqlQuery query(connection.database());
            query.setForwardOnly(true);
            QStringList columns;
            for (int n = 1; n <= AnswerCount; ++n)
                columns.append(MemberSchema::AnswerColumn(n));
            query.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
                          + QStringLiteral(" FROM People WHERE rowid = ?"));
            qint64 sum = 0;
            for (qint64 row : rows) {
                query.addBindValue(row);
                query.exec();
                if (query.next()) {
                    for (int k = 0; k < AnswerCount; ++k)
                        sum += query.value(k).toLongLong();
                }
            }
            connection.commit();
        },
        &baselineCpu);
    report(QStringLiteral("baseline: the candidates' answers read once"), members, baseline,
           count + QStringLiteral("; processor time %1 ms").arg(baselineCpu, 0, 'f', 1));

    const double full = medianMs(3, [&] {
        const auto member = store.FindMember(first, last, phone);
        store.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax);
    });
    report(QStringLiteral("FindCandidates, every row in full"), members, full);

    // The real click, To Screen, until the lists show the best ten.
    auto window = std::make_unique<frmPatientInfo>();
    window->Start();
    window->show();
    QApplication::processEvents();
    auto *button = window->findChild<QPushButton *>(QStringLiteral("cmdMatch"));
    auto *list = window->findChild<QListWidget *>(QStringLiteral("lstMatches(0)"));
    resetPeakMemory();
    const double before = peakMemoryMb();
    double clickCpu = 0;
    const double click = medianMs(
        7, [&] { button->click(); }, &clickCpu);
    const double peak = peakMemoryMb();
    report(QStringLiteral("click on \"Find Matches\" until the lists show"), members, click,
           QStringLiteral("%1 rows shown; processor time %2 ms; peak memory %3 MB, %4 MB above the idle window")
               .arg(list->count())
               .arg(clickCpu, 0, 'f', 1)
               .arg(peak, 0, 'f', 0)
               .arg(peak - before, 0, 'f', 0));
    report(QStringLiteral("output (click - FindMember - look-up - scoring - sort)"), members,
           qMax(0.0, click - medianOf(findMember) - medianOf(lookUp) - medianOf(scoring) - medianOf(sort)),
           QStringLiteral("count, lists, pointer, caption"));
    if (!dialogs.boxes.isEmpty())
        out << "  unexpected: " << dialogs.boxes.last().text << "\n";
    window.reset();

    // Another program changes a thousand members' answers and ages: the
    // next search sees them at once, at the cost of the triggers on write.
    {
        MemberConnection other(database);
        QElapsedTimer timer;
        timer.start();
        other.exec(QStringLiteral("UPDATE People SET Answer1 = 4, Age = Age + 1 WHERE rowid % 1000 = 0"));
        report(QStringLiteral("another program updates 0.1% of the rows"), members, timer.nsecsElapsed() / 1e6,
               QStringLiteral("match columns renewed by the triggers"));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    out << "Pairwell \"Find Matches\" (times: median of repeated runs; target < 250 ms\n"
           "from the click until the best ten are known, at 1,000,000 members)\n";
    for (int members : {100000, 1000000})
        run(members);
    return 0;
}

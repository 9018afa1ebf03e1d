// How long staff wait with a large member table: generating it, starting
// the window, browsing, finding by last name and adding a member, with
// 100,000 and 1,000,000 members. Baseline: one full read of the table
// (what any operation that is not indexed would cost at least).

#include "MemberWindowBench.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberGenerator.h"
#include "pairwell/members/MemberStore.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTextStream>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

using namespace bench;

// Shared by report() and the error lines; report() flushes after every line, so each result shows
// while the next, possibly long, step runs.
QTextStream out(stdout);

// Prints one aligned line: the member count right-aligned in 9 characters, `what` left-aligned and
// padded to 44 (the negative width), the time with two decimals in 9 characters, then the note in
// parentheses only when it is not empty.
void report(const QString &what, int members, double ms, const QString &note = QString())
{
    out << QStringLiteral("  %1 members  %2  %3 ms%4\n")
               .arg(members, 9)
               .arg(what, -44)
               .arg(ms, 9, 'f', 2)
               .arg(note.isEmpty() ? QString() : QStringLiteral("  (") + note + QLatin1Char(')'));
    out.flush();
}

// Measures one table size from scratch, in order. The order matters: the searches need the started
// window, "Save All Info" adds the member that FindCandidates then looks up, and the window is
// destroyed before the triggers are dropped and the schema is set up again.
void run(int members)
{
    // Every database of this run is made inside the folder this object gives, through
    // home.filePath().
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString database = home.filePath(QStringLiteral("dating.db"));
    // The searches ask for their name through the dialogs, so each answer is queued in
    // inputAnswers before the button that asks for it is clicked.
    platform::RecordingDialogs dialogs;

    QElapsedTimer timer;
    timer.start();
    DatabaseProblem problem;
    // A failed generation ends only this size; main() goes on with the next one.
    if (!MemberGenerator().CreateDatabase(database, members, &problem)) {
        out << "generation failed: " << problem.description << "\n";
        return;
    }
    // nsecsElapsed() / 1e6 keeps fractions of a millisecond; the file size is shown in MB with no
    // decimals.
    report(QStringLiteral("generate (one transaction)"), members, timer.nsecsElapsed() / 1e6,
           QStringLiteral("%1 MB").arg(QFileInfo(database).size() / 1e6, 0, 'f', 0));

    // Only the median of three full reads is kept. The forward-only query lets the driver drop
    // each row once it is read, and counting rows just makes every row be fetched.
    const double fullRead = medianMs(3, [&] {
        MemberConnection connection(database);
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        query.exec(QStringLiteral("SELECT * FROM People"));
        qint64 rows = 0;
        while (query.next())
            ++rows;
    });
    report(QStringLiteral("baseline: read every row once"), members, fullRead);

    // This timing covers construction, Start(), show() and one pass of the event loop, so the
    // window has painted once.
    timer.restart();
    auto window = std::make_unique<frmPatientInfo>();
    window->Start();
    window->show();
    QApplication::processEvents();
    report(QStringLiteral("start-up until the window is usable"), members, timer.nsecsElapsed() / 1e6);
    frmPatientInfo &w = *window;

    // Each view's arrow is pressed repeatedly and the median kept: 50 times for a single step, 20
    // for the jumps to an end.
    report(QStringLiteral("Data1 next row"), members, medianMs(50, [&] { arrow(w, "Data1", "MoveNext"); }));
    report(QStringLiteral("Data1 last row"), members, medianMs(20, [&] { arrow(w, "Data1", "MoveLast"); }));
    report(QStringLiteral("Data1 first row"), members, medianMs(20, [&] { arrow(w, "Data1", "MoveFirst"); }));
    report(QStringLiteral("Data2 next row"), members, medianMs(50, [&] { arrow(w, "Data2", "MoveNext"); }));

    // Every repetition first moves to the last row, so each search starts from the same place; the
    // label's note says that move is included.
    const double search = medianMs(20, [&] {
        arrow(w, "Data1", "MoveLast");
        dialogs.inputAnswers.enqueue(QStringLiteral("müller"));
        click(w, "cmdSearch");
    });
    report(QStringLiteral("last-name search \"müller\" (edit tab)"), members, search,
           QStringLiteral("includes a move to the last row"));
    // No last name is queued that exists, so this measures a search that finds nothing.
    const double missing = medianMs(20, [&] {
        dialogs.inputAnswers.enqueue(QStringLiteral("Nobody"));
        click(w, "cmdSearch");
    });
    report(QStringLiteral("last-name search, not found"), members, missing);
    // Another program adds a member between two searches: the search
    // first renews the keys of the row it marked.
    {
        // A second connection stands in for another program. The insert is prepared once and
        // rebound on each run; `added` gives each new member a new last name, Tool1, Tool2 and so
        // on.
        MemberConnection other(database);
        QSqlQuery insert(other.database());
        insert.prepare(QStringLiteral("INSERT INTO People (FirstName, LastName, HomePhone, Age, Sex, AgeMin, AgeMax) "
                                      "VALUES ('Outside', ?, '555', 30, 'F', 25, 35)"));
        int added = 0;
        const double insertAlone = medianMs(20, [&] {
            insert.addBindValue(QStringLiteral("Tool%1").arg(++added));
            insert.exec();
        });
        report(QStringLiteral("baseline: another program's insert alone"), members, insertAlone);
        const double afterInsert = medianMs(20, [&] {
            insert.addBindValue(QStringLiteral("Tool%1").arg(++added));
            insert.exec();
            // The search asks in capitals for the name just inserted, right after the insert in
            // the same repetition.
            dialogs.inputAnswers.enqueue(QStringLiteral("TOOL%1").arg(added));
            click(w, "cmdSearch");
        });
        report(QStringLiteral("last-name search after another program's insert"), members, afterInsert,
               QStringLiteral("includes the insert"));
    }
    // A match search for "Smith" runs once, untimed, so that "Next" on the match tab has matches
    // to step through.
    dialogs.inputAnswers.enqueue(QStringLiteral("Smith"));
    click(w, "cmdMatchSearch");
    report(QStringLiteral("match tab \"Next\" with the same last name"), members,
           medianMs(50, [&] { click(w, "cmdMatchNext"); }));

    // A new member with every answer, then "Save All Info" (the first save
    // adds, the later ones replace the same member).
    enterBenchMember(w);
    // Earlier messages are cleared, so unlessMemberAdded() judges only the dialogs shown by the
    // saves below.
    dialogs.clearShown();
    report(QStringLiteral("\"Save All Info\" (add, views refreshed)"), members,
           medianMs(10, [&] { click(w, "cmdSaveAll"); }));
    if (const QString unexpected = unlessMemberAdded(dialogs); !unexpected.isEmpty())
        out << "  unexpected: " << unexpected << "\n";

    // The phone is set once; each run then flips it between two numbers, so every "Save Now" has a
    // change to write.
    w.Text1(19)->setText(QStringLiteral("555-1234"));
    report(QStringLiteral("\"Save Now\" (edit tab)"), members, medianMs(10, [&] {
               w.Text1(19)->setText(w.Text1(19)->text() == QStringLiteral("555-1234") ? QStringLiteral("555-4321")
                                                                                      : QStringLiteral("555-1234"));
               click(w, "cmdSaveChanges");
           }));

    // The store is opened after the saves and finds the member that enterBenchMember() entered.
    // `candidates` keeps the count from the last of the three runs.
    MemberStore store(database);
    const auto member = store.FindMember(QStringLiteral("Bench"), QStringLiteral("Marker"), QStringLiteral("555-0000"));
    int candidates = 0;
    const double candidateTime = medianMs(
        3, [&] { candidates = store.FindCandidates(member->Age, member->Sex, member->AgeMin, member->AgeMax).size(); });
    report(QStringLiteral("FindCandidates (for matching)"), members, candidateTime,
           QStringLiteral("%1 candidates").arg(candidates));
    // The window and its connections go before the triggers are dropped below.
    window.reset();

    // A table that another tool (or an earlier Pairwell) left without the
    // triggers: the first start renews the keys of every row, once.
    {
        // The names are read first and the query finished before any DROP, so no read of
        // sqlite_master is open while the schema changes.
        MemberConnection connection(database);
        QSqlQuery triggers(connection.database());
        triggers.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
        QStringList names;
        while (triggers.next())
            names.append(triggers.value(0).toString());
        triggers.finish();
        for (const QString &name : names)
            connection.exec(QStringLiteral("DROP TRIGGER ") + name);
    }
    timer.restart();
    if (!EnsureSchema(database, &problem))
        out << "  unexpected: " << problem.description << "\n";
    report(QStringLiteral("first start on a table without triggers"), members, timer.nsecsElapsed() / 1e6,
           QStringLiteral("once per table"));

    // The same members in a table another tool wrote: only the members'
    // columns, none of Pairwell's. The first start sets it up behind a
    // progress window; what counts is how long the window waits between
    // two moves of its bar.
    const QString foreign = home.filePath(QStringLiteral("foreign.db"));
    {
        MemberConnection connection(foreign);
        QSqlQuery copy(connection.database());
        // The copy keeps only the member and answer columns; CREATE TABLE ... AS SELECT adds no
        // triggers or indexes.
        copy.exec(QStringLiteral("ATTACH DATABASE '%1' AS generated").arg(database));
        copy.exec(QStringLiteral("CREATE TABLE People AS SELECT ")
                  + (MemberSchema::MemberColumns() + MemberSchema::AnswerColumns()).join(QStringLiteral(", "))
                  + QStringLiteral(" FROM generated.People"));
        copy.exec(QStringLiteral("DETACH DATABASE generated"));
    }
    QElapsedTimer sinceReport;
    qint64 longestWait = 0;
    int reports = 0;
    timer.restart();
    sinceReport.start();
    // The progress values are ignored. Each call records the gap since the previous call (or since
    // the start) and restarts the clock, so longestWait is the longest time the bar stood still.
    if (!EnsureSchema(foreign, &problem, [&](qint64, qint64) {
            longestWait = qMax(longestWait, sinceReport.nsecsElapsed());
            sinceReport.restart();
            ++reports;
        }))
        out << "  unexpected: " << problem.description << "\n";
    report(QStringLiteral("first start on another tool's table"), members, timer.nsecsElapsed() / 1e6,
           QStringLiteral("%1 progress reports, longest wait between two %2 ms")
               .arg(reports)
               .arg(longestWait / 1e6, 0, 'f', 0));
}

} // namespace

// Each size is run in turn with one QApplication. An argument that is not a number becomes 0
// through toInt().
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    out << "Pairwell member table (times: median of repeated runs; target < 100 ms for\n"
           "start-up, moving a view, last-name search and \"Save All Info\")\n";
    // Sizes may be given on the command line; 100,000 and 1,000,000 by default.
    QList<int> sizes;
    // mid(1) skips the program's own name.
    for (const QString &argument : application.arguments().mid(1))
        sizes.append(argument.toInt());
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    for (int members : sizes)
        run(members);
    return 0;
}

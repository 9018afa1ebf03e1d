/*
 * Works the Find Matches part of the match tab with mouse clicks: picking a member by last name
 * through the search dialog, running the match, and checking the four result lists, results.txt
 * and the recorded print runs for each output option. init makes a fresh program folder with its
 * schema and a dialog recorder. Each test stores its members with addMembers before openWindow,
 * and stopsBeforeTheSearch reopens the window after adding a member; changes made while a window
 * is open go through otherProgram as another program's writes to the database. pickMember queues
 * the last name the search dialog returns, so it must be called before the click that dialog
 * answers. After each run the caption of cmdMatch and the mouse pointer show whether the window
 * has returned to rest.
 */
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/support/PairwellTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"
#include "platform/printing/PrintRuns.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using platform::MessageIcon;
using platform::RecordingDialogs;

namespace {

// Returns an empty array when the file is missing or cannot be opened, so a file that was never
// written compares equal to an empty QByteArray.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The heading written above Max Moor's results: his title line, a line holding one space, the
// column names and 76 dashes, each line ending in CR LF.
const QByteArray maxHeading = "Best matches for Max Moor:\r\n"
                              " \r\n"
                              "First Name    Last Name       Home Phone Number      # of Matching Answers\r\n"
                              + QByteArray(76, '-') + "\r\n";

// The part of the no-candidate message that every output option must show.
const QString noneFits = QStringLiteral("no member of the other sex fits both age ranges");

} // namespace

class tst_MatchTab : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultsOnEachOutput_data();
    void resultsOnEachOutput();
    void searchAndNextPickTheMember();
    void stopsBeforeTheSearch();
    void memberGoneMeanwhile();
    void noCandidate_data();
    void noCandidate();
    void missingAgeIsNamedWhenNobodyIsFound();
    void outputFailuresAreReported();
    void memberBoxesPassTheFocusOn();
    void namesWithLineBreaksStayOnTheirRow();
    void captionsAndNamesAreShownWhole();

private:
    frmPatientInfo &openWindow();
    void addMembers(const QList<QPair<Member, QStringList>> &members);
    // Max Moor (a man of 30 who takes 25 to 35) and twelve women who
    // share 0 to 11 answers with him, and a man.
    void addMaxAndTwelveWomen();
    void showMatchTab();
    void pickMember(const QString &lastName);
    void click(const QString &name);
    void chooseOutput(int index);
    QStringList listTexts(int index) const;
    QString lastMessage() const { return m_dialogs->boxes.isEmpty() ? QString() : m_dialogs->boxes.last().text; }
    QString caption() const { return m_window->findChild<QPushButton *>("cmdMatch")->text(); }

    std::unique_ptr<TemporaryProgramFolder> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<frmPatientInfo> m_window;
};

void tst_MatchTab::init()
{
    m_home = std::make_unique<TemporaryProgramFolder>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    DatabaseProblem problem;
    // Creates the tables before any test stores members through MemberStore.
    QVERIFY(EnsureSchema(m_home->databasePath(), &problem));
}

void tst_MatchTab::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
    m_home.reset();
}

frmPatientInfo &tst_MatchTab::openWindow()
{
    m_window = std::make_unique<frmPatientInfo>();
    m_window->Start();
    m_window->show();
    // Waits until the window is shown; a timeout only warns.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("window not exposed");
    return *m_window;
}

void tst_MatchTab::addMembers(const QList<QPair<Member, QStringList>> &members)
{
    MemberStore store(m_home->databasePath());
    for (const auto &[member, answers] : members)
        QVERIFY(store.AddMember(member, answers));
}

void tst_MatchTab::addMaxAndTwelveWomen()
{
    // Max comes first, so a search for Moor lands on him.
    QList<QPair<Member, QStringList>> members = {{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)}};
    // Phones are padded to two digits, so i = 3 gives 555-0103 and i = 11 gives 555-0111.
    for (int i = 0; i < 12; ++i)
        members.append({SampleMember(QStringLiteral("W%1").arg(i), "Ek",
                                     QStringLiteral("555-01%1").arg(i, 2, 10, QLatin1Char('0')), "F"),
                        answersSharing(i)});
    // Tom is a man like Max, so he is never one of Max's candidates.
    members.append({SampleMember("Tom", "Tell", "2", "M"), SameAnswers(0)});
    addMembers(members);
}

void tst_MatchTab::showMatchTab()
{
    auto *tabs = m_window->findChild<QTabWidget *>("SSTab1");
    // A real click on the centre of the first tab rather than setCurrentIndex, so the tab bar
    // handles it as a user's click would.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    QCOMPARE(tabs->currentIndex(), 0);
}

void tst_MatchTab::click(const QString &name)
{
    auto *button = m_window->findChild<QPushButton *>(name);
    // A missing or disabled button fails the check with its object name.
    QVERIFY2(button && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_MatchTab::pickMember(const QString &lastName)
{
    // The queued name is what the search dialog returns while the click below is being handled.
    m_dialogs->inputAnswers.enqueue(lastName);
    click("cmdMatchSearch");
}

void tst_MatchTab::chooseOutput(int index)
{
    auto *option = m_window->findChild<QRadioButton *>(QStringLiteral("optMatchUp(%1)").arg(index));
    // Clicks a point 7 pixels in from the left edge, half way down the option.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(7, option->height() / 2));
    QVERIFY(option->isChecked());
}

QStringList tst_MatchTab::listTexts(int index) const
{
    // The four lists, lstMatches(0) to lstMatches(3), hold first names, last names, phone numbers
    // and numbers of matching answers.
    auto *list = m_window->findChild<QListWidget *>(QStringLiteral("lstMatches(%1)").arg(index));
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts.append(list->item(row)->text());
    return texts;
}

void tst_MatchTab::resultsOnEachOutput_data()
{
    QTest::addColumn<int>("output");
    QTest::newRow("To Screen") << 0;
    QTest::newRow("To File") << 1;
    QTest::newRow("To Printer") << 2;
}

void tst_MatchTab::resultsOnEachOutput()
{
    QFETCH(int, output);
    addMaxAndTwelveWomen();
    frmPatientInfo &w = openWindow();
    showMatchTab();
    pickMember("Moor");
    QCOMPARE(w.findChild<QLineEdit *>("txtFirstName")->text(), QStringLiteral("Max"));
    chooseOutput(output);
    // Created before the click so that a print run started by Find Matches is recorded.
    platform::RecordingPrintRuns printRuns;
    QCOMPARE(caption(), QStringLiteral("Find Matches"));
    m_dialogs->clearShown();
    click("cmdMatch");

    QCOMPARE(caption(), QStringLiteral("Execute Match"));
    QVERIFY(!platform::mousePointer().isHourglass());
    // All twelve women are in the results table, though the lists, the file and the print only
    // show the best ten.
    QCOMPARE(w.MatchResultsTable().size(), size_t(12));
    // The best ten, highest first: W11 down to W2. Their rows, as the file
    // lines them up under the first one's columns.
    QStringList first;
    QStringList scores;
    QByteArray fileRows;
    for (int i = 11; i >= 2; --i) {
        first.append(QStringLiteral("W%1").arg(i));
        scores.append(QString::number(i));
        // Rows line up under the first row's columns: "W11" and 10 spaces and "W9" and 11 spaces
        // both put "Ek" at column 13, then 15 spaces, the phone and 17 spaces before the score.
        fileRows += "W" + QByteArray::number(i) + QByteArray(i >= 10 ? 10 : 11, ' ') + "Ek" + QByteArray(15, ' ')
                    + "555-01" + QByteArray::number(i).rightJustified(2, '0') + QByteArray(17, ' ')
                    + QByteArray::number(i) + "\r\n";
    }
    const QString resultsPath = QDir(m_home->path()).filePath("results.txt");
    switch (output) {
    case 0:
        QCOMPARE(listTexts(0), first);
        QCOMPARE(listTexts(1), QStringList(10, "Ek"));
        QCOMPARE(listTexts(2).first(), QStringLiteral("555-0111"));
        QCOMPARE(listTexts(2).last(), QStringLiteral("555-0102"));
        QCOMPARE(listTexts(3), scores);
        QVERIFY(m_dialogs->boxes.isEmpty());
        // To Screen shows no box and writes no results.txt.
        QVERIFY(!QFile::exists(resultsPath));
        break;
    case 1:
        QCOMPARE(fileBytes(resultsPath), maxHeading + fileRows);
        QCOMPARE(lastMessage(), "Results successfully written to " + QDir::toNativeSeparators(resultsPath) + ".");
        QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Information);
        QVERIFY(listTexts(0).isEmpty());
        QVERIFY(printRuns.runs.isEmpty());
        break;
    case 2: {
        // To Printer also writes results.txt, with the same bytes as To File.
        QCOMPARE(fileBytes(resultsPath), maxHeading + fileRows);
        QCOMPARE(printRuns.runs.size(), 1);
        QCOMPARE(printRuns.runs.first()->jobs.size(), 1);
        QStringList printed;
        for (const platform::PrintCall &call : printRuns.runs.first()->jobs.first().lines())
            printed.append(call.text);
        QCOMPARE(printed.size(), 16);
        QCOMPARE(printed.at(2), QStringLiteral("Best matches for Max Moor:"));
        QCOMPARE(printed.at(6), QString::fromLatin1(fileRows.left(fileRows.indexOf('\r'))));
        QCOMPARE(lastMessage(), QStringLiteral("Results have been sent to the printer."));
        QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Pairwell"));
        break;
    }
    }
}

void tst_MatchTab::searchAndNextPickTheMember()
{
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)},
                {SampleMember("Mia", "Moor", "3", "F"), SameAnswers(1)},
                {SampleMember("Ole", "Ek", "4", "M"), answersSharing(7)},
                {SampleMember("Eva", "Ek", "5", "F"), answersSharing(3)}});
    frmPatientInfo &w = openWindow();
    showMatchTab();
    // The search ignores case: "moor" finds Max, and Next goes on to Mia.
    pickMember("moor");
    click("cmdMatchNext");
    QCOMPARE(w.findChild<QLineEdit *>("txtFirstName")->text(), QStringLiteral("Mia"));
    click("cmdMatch");
    // Mia answered all "1": Ole shares his last 43 answers, Max none.
    QCOMPARE(listTexts(0), (QStringList{"Ole", "Max"}));
    QCOMPARE(listTexts(3), (QStringList{"43", "0"}));
    // A new search for Moor lands on Max again; Eva scores 3 and Mia 0, and Tom is not in this
    // member set, so those are the only two women.
    pickMember("Moor");
    click("cmdMatch");
    QCOMPARE(listTexts(0), (QStringList{"Eva", "Mia"}));
    QCOMPARE(listTexts(2), (QStringList{"5", "3"}));
    QCOMPARE(listTexts(3), (QStringList{"3", "0"}));
}

void tst_MatchTab::stopsBeforeTheSearch()
{
    // An empty table: nothing to show, so the boxes are empty.
    openWindow();
    showMatchTab();
    // With no member loaded the name and phone boxes are empty, and the run stops with an
    // exclamation box and the caption unchanged.
    click("cmdMatch");
    QCOMPARE(lastMessage(),
             QStringLiteral("First Name, Last Name, and Home Phone must be supplied before a search can be executed."));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    QCOMPARE(caption(), QStringLiteral("Find Matches"));

    // One member, whoever it is.
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)}});
    // The window is reopened so that it starts with the member just added.
    m_window.reset();
    openWindow();
    showMatchTab();
    click("cmdMatch");
    QCOMPARE(lastMessage(), QStringLiteral("Matches cannot be found since only one person is in the database!"));
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Pairwell"));
    QCOMPARE(caption(), QStringLiteral("Find Matches"));
}

void tst_MatchTab::memberGoneMeanwhile()
{
    addMaxAndTwelveWomen();
    openWindow();
    showMatchTab();
    pickMember("Moor");
    // The member is deleted behind the open window, after being picked and before the run.
    otherProgram(m_home->databasePath(), "DELETE FROM People WHERE FirstName = 'Max'");
    click("cmdMatch");
    // The message is built from the name and phone still shown in the boxes.
    QCOMPARE(lastMessage(), QStringLiteral("No member found with the name Max Moor and the phone number 1.  Please be "
                                           "sure the you've entered the correct information into the above fields."));
    // Unlike the runs stopped before the search, this caption reads "Execute Match" after the
    // failed run, and the pointer is no longer the hourglass.
    QCOMPARE(caption(), QStringLiteral("Execute Match"));
    QVERIFY(!platform::mousePointer().isHourglass());
}

void tst_MatchTab::noCandidate_data()
{
    // Reuses the three output rows: 0 screen, 1 file, 2 printer.
    resultsOnEachOutput_data();
}

void tst_MatchTab::noCandidate()
{
    QFETCH(int, output);
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)},
                {SampleMember("Eva", "Ek", "2", "F"), SameAnswers(0)}});
    frmPatientInfo &w = openWindow();
    showMatchTab();
    pickMember("Moor");
    click("cmdMatch");
    // A first run with Eva as a candidate fills the lists, so the second run must clear them.
    QCOMPARE(listTexts(0), QStringList{"Eva"});
    // Eva now wants older men only.
    otherProgram(m_home->databasePath(), "UPDATE People SET AgeMin = 31 WHERE FirstName = 'Eva'");
    chooseOutput(output);
    platform::RecordingPrintRuns printRuns;
    m_dialogs->clearShown();
    click("cmdMatch");
    QVERIFY(listTexts(0).isEmpty());
    QVERIFY(listTexts(3).isEmpty());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QVERIFY2(lastMessage().contains(noneFits), qPrintable(lastMessage()));
    QVERIFY(lastMessage().contains("Max Moor"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Information);
    QCOMPARE(w.MatchResultsTable().size(), size_t(0));
    const QString resultsPath = QDir(m_home->path()).filePath("results.txt");
    // File and printer outputs still write the heading with no rows below it; the screen output
    // writes no file.
    QCOMPARE(fileBytes(resultsPath), output == 0 ? QByteArray() : maxHeading);
    QVERIFY(printRuns.runs.isEmpty());
    QCOMPARE(caption(), QStringLiteral("Execute Match"));
}

void tst_MatchTab::missingAgeIsNamedWhenNobodyIsFound()
{
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)},
                {SampleMember("Eva", "Ek", "2", "F"), SameAnswers(0)}});
    // Another program leaves Max without the youngest and oldest age he takes.
    otherProgram(m_home->databasePath(), "UPDATE People SET AgeMin = NULL, AgeMax = '' WHERE FirstName = 'Max'");
    openWindow();
    showMatchTab();
    pickMember("Moor");
    click("cmdMatch");
    QVERIFY(listTexts(0).isEmpty());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("No matches for Max Moor: the member's minimum age of each match and "
                                           "maximum age of each match are missing, so no member can be matched. "
                                           "Enter them on the tab \"Delete, Update, Search\", press Save Now and "
                                           "search again."));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Information);
}

void tst_MatchTab::outputFailuresAreReported()
{
    addMaxAndTwelveWomen();
    openWindow();
    showMatchTab();
    pickMember("Moor");

    platform::RecordingPrintRuns printRuns;
    // The first print run fails at the end of job 1 with an out-of-paper error, which must reach a
    // critical box.
    printRuns.prepareNext = [](platform::RecordingPrinter &printer) {
        printer.failAtJobEnd(1, QStringLiteral("The printer is out of paper."));
    };
    chooseOutput(2);
    click("cmdMatch");
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Pairwell"));
    QVERIFY2(lastMessage().contains("The printer is out of paper."), qPrintable(lastMessage()));

    const QString resultsPath = QDir(m_home->path()).filePath("results.txt");
    // The printer run wrote results.txt, so removing it succeeds; a folder of the same name then
    // keeps the file from being written.
    QVERIFY(QFile::remove(resultsPath));
    QVERIFY(QDir().mkdir(resultsPath));
    // Both file and printer output must report one critical box naming the path and return the
    // caption and pointer to rest.
    for (int output : {1, 2}) {
        m_dialogs->clearShown();
        chooseOutput(output);
        click("cmdMatch");
        QCOMPARE(m_dialogs->boxes.size(), 1);
        QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
        QVERIFY2(lastMessage().contains(QDir::toNativeSeparators(resultsPath)), qPrintable(lastMessage()));
        QCOMPARE(caption(), QStringLiteral("Execute Match"));
        QVERIFY(!platform::mousePointer().isHourglass());
    }
    // Still one print run: with results.txt unwritable the printer output starts no run of its
    // own.
    QCOMPARE(printRuns.runs.size(), 1);
}

void tst_MatchTab::memberBoxesPassTheFocusOn()
{
    addMaxAndTwelveWomen();
    frmPatientInfo &w = openWindow();
    showMatchTab();
    pickMember("Moor");
    auto *button = w.findChild<QPushButton *>("cmdMatch");
    for (const char *name : {"txtFirstName", "txtLastName", "txtPhone"}) {
        auto *box = w.findChild<QLineEdit *>(name);
        // The focus is moved to the search button first, so each click in a box starts from
        // somewhere else.
        w.findChild<QPushButton *>("cmdMatchSearch")->setFocus();
        QTest::mouseClick(box, Qt::LeftButton);
        // QTRY_COMPARE waits, since the box may pass the focus on through the event loop rather
        // than during the click.
        QTRY_COMPARE(QApplication::focusWidget(), button);
    }
    // Enter on the button then runs the search.
    QTest::keyClick(button, Qt::Key_Space);
    // Ten rows, as with the best ten in resultsOnEachOutput.
    QCOMPARE(listTexts(0).size(), 10);
}

void tst_MatchTab::namesWithLineBreaksStayOnTheirRow()
{
    // Another tool stored a last name over two lines and a first name far
    // wider than its list.
    const QString longFirst = QStringLiteral("Bartholomew") + QString(80, QLatin1Char('x'));
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)},
                {SampleMember("Ann", "Two", "555-0101", "F"), answersSharing(9)},
                {SampleMember("Bea", "Bay", "555-0102", "F"), answersSharing(5)}});
    // CR LF in the last name and LF in the phone number come from another program's write, not
    // from the window.
    otherProgram(m_home->databasePath(), QStringLiteral("UPDATE People SET LastName = 'Two' || char(13, 10) || "
                                                        "'Lines', HomePhone = '555' || char(10) || '0101' "
                                                        "WHERE FirstName = 'Ann'"));
    otherProgram(m_home->databasePath(),
                 QStringLiteral("UPDATE People SET FirstName = '%1' WHERE FirstName = 'Bea'").arg(longFirst));
    frmPatientInfo &w = openWindow();
    showMatchTab();
    pickMember("Moor");
    click("cmdMatch");
    QCOMPARE(listTexts(0), QStringList({"Ann", longFirst}));
    // A CR LF becomes two spaces and an LF one space, so each member stays on one row of each
    // list.
    QCOMPARE(listTexts(1), QStringList({"Two  Lines", "Bay"}));
    QCOMPARE(listTexts(2), QStringList({"555 0101", "555-0102"}));
    QCOMPARE(listTexts(3), QStringList({"9", "5"}));
    auto *firstNames = w.findChild<QListWidget *>("lstMatches(0)");
    // The over-wide first name is shown whole in its tooltip.
    QCOMPARE(firstNames->item(1)->toolTip(), longFirst);

    chooseOutput(1);
    click("cmdMatch");
    const QByteArray results = fileBytes(QDir(m_home->path()).filePath("results.txt"));
    QList<QByteArray> lines = results.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    // Four heading lines and two rows, each ending in exactly one CR, so the line breaks in the
    // data split no row of the file.
    QCOMPARE(lines.size(), 6);
    for (const QByteArray &line : lines)
        QVERIFY2(line.endsWith('\r') && line.count('\r') == 1, line.constData());
    // Ann scores 9 and comes before Bea; her row keeps the first-name column 13 wide and the
    // cleaned last name and phone.
    QVERIFY(lines.at(4).startsWith("Ann" + QByteArray(10, ' ') + "Two  Lines" + QByteArray(15, ' ') + "555 0101"));
}

void tst_MatchTab::captionsAndNamesAreShownWhole()
{
    // Every caption of the window is shown whole, at rest and while a
    // search runs; names of common lengths fit their lists, and a longer
    // one shows whole under the mouse.
    class CaptionWatch : public QObject {
    public:
        QStringList cut;
        QStringList painted;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The filter is only installed on cmdMatch, so the cast holds.
            auto *button = static_cast<QPushButton *>(watched);
            if (event->type() == QEvent::Paint) {
                painted.append(button->text());
                // A caption whose size hint is wider than the button is counted as cut.
                if (button->sizeHint().width() > button->width())
                    cut.append(button->text());
            }
            // Returning false lets the button paint as usual.
            return false;
        }
    } watch;
    const QString longLast = QStringLiteral("Featherstonehaugh-Worthington-Cholmondeley-Marjoribanks");
    addMembers({{SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)},
                {SampleMember("Henrietta", "Vanderbilts", "555-0101", "F"), answersSharing(9)},
                {SampleMember("Bea", "Montgomery-Smith", "555-0102", "F"), answersSharing(8)},
                {SampleMember("Ann", longLast, "555-0103", "F"), answersSharing(7)}});
    frmPatientInfo &w = openWindow();
    showMatchTab();
    pickMember("Moor");
    auto *button = w.findChild<QPushButton *>("cmdMatch");
    button->installEventFilter(&watch);
    click("cmdMatch");
    button->removeEventFilter(&watch);
    // The waiting caption must have been painted while the search ran, not only set.
    QVERIFY2(watch.painted.contains("Finding Matches...Please Wait"), qPrintable(watch.painted.join('|')));
    QVERIFY2(watch.cut.isEmpty(), qPrintable(watch.cut.join('|')));

    auto *tabs = w.findChild<QTabWidget *>("SSTab1");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        // Checks every visible widget of each tab: labels against their contents rect with their
        // alignment and word wrap, text buttons other than tool buttons against their size hint,
        // and group box titles against the box width minus 16.
        for (QWidget *control : w.findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            const QFontMetrics metrics(control->font());
            const QString name = control->objectName();
            if (auto *label = qobject_cast<QLabel *>(control); label && !label->text().isEmpty()) {
                const QRect room = label->contentsRect();
                const QRect needed = metrics.boundingRect(
                    room, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
                QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
                         qPrintable(name + ": " + label->text()));
            } else if (auto *button = qobject_cast<QAbstractButton *>(control);
                       button && !button->text().isEmpty() && !qobject_cast<QToolButton *>(control)) {
                QVERIFY2(button->sizeHint().width() <= button->width(), qPrintable(name + ": " + button->text()));
            } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
                QVERIFY2(metrics.horizontalAdvance(frame->title()) < frame->width() - 16, qPrintable(name));
            }
        }
    }
    tabs->setCurrentIndex(0);

    auto *lastNames = w.findChild<QListWidget *>("lstMatches(1)");
    QCOMPARE(listTexts(1), QStringList({"Vanderbilts", "Montgomery-Smith", longLast}));
    const QFontMetrics metrics(lastNames->font());
    for (int row = 0; row < 2; ++row) {
        const QString name = lastNames->item(row)->text();
        // The text and the margins the view draws it within.
        const int margins = 2 * (lastNames->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lastNames) + 1);
        QVERIFY2(metrics.horizontalAdvance(name) + margins <= lastNames->viewport()->width(), qPrintable(name));
    }
    // The third, longest name is the one shown whole through its tooltip.
    QCOMPARE(lastNames->item(2)->toolTip(), longLast);
}

QTEST_MAIN(tst_MatchTab)
#include "tst_matchtab.moc"

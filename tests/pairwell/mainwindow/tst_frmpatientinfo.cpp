/*
 * Drives the patient-info window through Qt Test the way staff would use it: mouse clicks on tabs,
 * buttons, arrows and options, and key events typed into the numbered Text1 boxes. Message boxes
 * and input prompts go to a RecordingDialogs object. Tests queue its answers before a click and
 * read the recorded boxes afterwards. Each test gets a fresh TemporaryProgramFolder and
 * RecordingDialogs in init. It seeds the database through MemberStore, otherProgram or
 * AnotherToolsTable, then opens the window with openWindow. Checks compare what the widgets show
 * with rows read back by StoredRows, including rows changed between clicks by a second SQLite
 * connection. main either runs these tests or, when fatal_case requests a mistake, only builds the
 * control table with that mistake.
 */
#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/PairwellControls.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/mainwindow/frmPatientInfoControls.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "pairwell/support/PairwellTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/MousePointer.h"
#include "platform/support/FatalCase.h"

#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::RecordingDialogs;

namespace {

// Types `text` key by key, letters beyond ASCII included.
void typeKeys(QWidget *widget, const QString &text)
{
    // ASCII characters go through QTest::keyClick, which turns a char into a key press. Any other
    // character is sent as a raw press and release with Key_unknown and the character as the event
    // text, which QLineEdit inserts. For "Müller", M is clicked as a key and ü arrives as a
    // text-only pair of events.
    for (const QChar character : text) {
        // Below 128 the character is plain ASCII, so toLatin1 gives back the same character for
        // keyClick.
        if (character.unicode() < 128) {
            QTest::keyClick(widget, character.toLatin1());
            continue;
        }
        // A press and a release are both built, as for a real keystroke; the text travels with
        // each of them.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        // sendEvent delivers at once rather than posting, so the character is already in the box
        // when typeKeys returns.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Boxes of the tab "Add Member" with a valid new member, and of the edit tab.
const QList<QPair<int, QString>> validNewMember = {{0, "Anna"}, {1, "Berg"}, {2, "555-0101"}, {6, "30"},
                                                   {13, "F"},   {16, "25"},  {15, "35"}};

// The tabs that take a member's details, by their place in SSTab1.
constexpr int AddMemberTab = 1;
// Index 2 is the tab "&Delete, Update, Search" checked in startsOnNewEmptyDatabase; tests use the
// bare indexes 0 for Match and 3 for Questionnaire.
constexpr int EditTab = 2;

// Clicks an option on its round indicator, where staff click.
void choose(QRadioButton *option)
{
    // The point is in the option's own coordinates, 7 pixels in from the left edge and halfway
    // down, so an option 20 pixels high is clicked at (7, 10) whatever the width of its label.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(7, option->height() / 2));
}

} // namespace

// QtTest runs each private slot as one test, calling init before it and cleanup after it. A slot
// whose name ends in _data supplies rows to the slot of the same name without that ending.
class tst_frmPatientInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startsOnNewEmptyDatabase();
    void quotesRefusedWhenTypedAndPasted();
    void spinButtonsStepAges();
    void validation_data();
    void validation();
    void questionNavigationTo50AndBack();
    void unansweredQuestionsStopTheSave();
    void addMemberWithFiftyAnswers();
    void sameKeyReplacesMember();
    void clearAllBoxesKeepsAnswers();
    void saveNowStoresAsTyped();
    void deleteMember();
    void searchOnEditTab();
    void searchAndNextOnMatchTab();
    void unsavedEditsAreNotLostWhenMoving();
    void closingAsksAboutUnsavedEdits();
    void editsAskedAboutWhereverTheViewLands();
    void storedQuotesAndLongValuesKept();
    void writesThatReachNoMemberAreReported();
    void addingOverTheEditedMemberAsksFirst();
    void exitEndsAtOnce();
    void notADatabaseIsReported();
    void lockedDatabaseIsReported();
    void lockIsReportedWithinTwoSeconds();
    void setUpLockedAtStartIsDoneByTheNextOperation();
    void firstStartOnAnotherToolsTableShowsProgress();
    void windowKeepsItsSize();
    void arrowsAreEasyToHit();
    void practiceModeIsMarked_data();
    void practiceModeIsMarked();
    void aboutBoxClosesOnPanelClick();
    void helpContents();
    void controlTableMistakesStopTheStart_data();
    void controlTableMistakesStopTheStart();

private:
    // The window is owned by m_window, and the reference stays valid only until the next
    // openWindow or cleanup. A second call replaces m_window, which destroys the earlier window.
    frmPatientInfo &openWindow(bool practice = false);
    // Writes members straight to the database file, before the window is opened, so the window
    // reads them on Start.
    void addMembers(const QList<Member> &members);
    void showTab(int index);
    void click(const QString &name);
    void clickData(const QString &view, const QString &arrow);
    void type(int box, const QString &text);
    void fillNewMember(const QList<QPair<int, QString>> &boxes = validNewMember);
    // Answers questions 1 to 49 (code by `codeFor`) and moves to question 50.
    void answerUpTo50(const std::function<int(int)> &codeFor);
    // Gives an empty string when no box has been shown, so a comparison fails with a readable
    // difference instead of calling last() on an empty list.
    QString lastMessage() const { return m_dialogs->boxes.isEmpty() ? QString() : m_dialogs->boxes.last().text; }

    // The three members are created in init and torn down in cleanup in the reverse order, so the
    // window never outlives the dialogs or the folder its database lives in.
    std::unique_ptr<TemporaryProgramFolder> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<frmPatientInfo> m_window;
};

void tst_frmPatientInfo::init()
{
    // A new folder for every test: each starts without a database file unless the test writes one.
    m_home = std::make_unique<TemporaryProgramFolder>();
    // Fresh recording dialogs, so no box, queued answer or input from an earlier test carries
    // over.
    m_dialogs = std::make_unique<RecordingDialogs>();
}

void tst_frmPatientInfo::cleanup()
{
    // The window goes first because it holds the database in m_home's folder; the folder is
    // removed last.
    m_window.reset();
    m_dialogs.reset();
    m_home.reset();
}

frmPatientInfo &tst_frmPatientInfo::openWindow(bool practice)
{
    // Assigning to m_window destroys any window a test opened earlier before this one takes its
    // place.
    m_window = std::make_unique<frmPatientInfo>();
    // This helper always sets practice mode before calling Start.
    m_window->setPracticeMode(practice);
    m_window->Start();
    m_window->show();
    // A window that is not exposed in time only gives a warning; the test goes on and any later
    // check that needs a shown window fails there.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qWarning("window not exposed");
    return *m_window;
}

void tst_frmPatientInfo::addMembers(const QList<Member> &members)
{
    DatabaseProblem problem;
    // EnsureSchema makes the tables before MemberStore writes. QVERIFY in a void helper returns
    // from the helper only, so a failure here is recorded while the calling test carries on.
    QVERIFY(EnsureSchema(m_home->databasePath(), &problem));
    MemberStore store(m_home->databasePath());
    // Member i gets SameAnswers(i % 2), so consecutive members alternate between the two answer
    // sets: 0, 1, 0 for three members.
    for (int i = 0; i < members.size(); ++i)
        QVERIFY(store.AddMember(members.at(i), SameAnswers(i % 2)));
}

void tst_frmPatientInfo::showTab(int index)
{
    auto *tabs = m_window->findChild<QTabWidget *>("SSTab1");
    // Clicks the middle of the tab's own rectangle on the tab bar, as a user would, so the switch
    // passes through the window's handling of tab clicks.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    // Fails the helper if the window did not end up on the tab that was clicked.
    QCOMPARE(tabs->currentIndex(), index);
}

void tst_frmPatientInfo::click(const QString &name)
{
    // Looks the button up by object name anywhere below the window.
    auto *button = m_window->findChild<QPushButton *>(name);
    QVERIFY2(button, qPrintable(name));
    // A disabled QPushButton ignores the click, so this check makes a disabled button fail with
    // its name rather than seeming to do nothing.
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_frmPatientInfo::clickData(const QString &view, const QString &arrow)
{
    // Data1 is the view on the edit tab and Data2 the one on the Match tab; their arrows are
    // QToolButtons named MoveFirst, MovePrevious, MoveNext and MoveLast.
    auto *data = m_window->findChild<DataControl *>(view);
    QVERIFY(data);
    QTest::mouseClick(data->findChild<QToolButton *>(arrow), Qt::LeftButton);
}

void tst_frmPatientInfo::type(int box, const QString &text)
{
    // Text1(n) is the window's numbered box. On the edit tab 29 is the first name, 28 the last
    // name, 19 the work phone, 26 and 25 the two home address lines and 17 the age, judging by the
    // rows these tests read back.
    QLineEdit *edit = m_window->Text1(box);
    // Selecting all and pressing Delete empties the box through key events, so typed text replaces
    // the old value instead of being appended; with an empty text the box is only cleared.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeKeys(edit, text);
}

void tst_frmPatientInfo::fillNewMember(const QList<QPair<int, QString>> &boxes)
{
    // Boxes are typed in list order: validNewMember sets the minimum age (16) before the maximum
    // (15).
    for (const auto &[box, text] : boxes)
        type(box, text);
}

void tst_frmPatientInfo::answerUpTo50(const std::function<int(int)> &codeFor)
{
    // The loop ends on arrival at question QuestionCount, so the last question is shown but never
    // answered by this helper; its option is whatever the last choice left checked.
    while (m_window->CurrentQuestion() < QuestionCount) {
        const int question = m_window->CurrentQuestion();
        // codeFor receives the question number and gives the option index, 0 to 4, to click.
        choose(m_window->optAnswer(codeFor(question)));
        click("cmdNextQuestion");
    }
}

void tst_frmPatientInfo::startsOnNewEmptyDatabase()
{
    frmPatientInfo &w = openWindow();
    // No box at start means creating the new database raised no message.
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(QFile::exists(m_home->databasePath()));
    QCOMPARE(StoredRows(m_home->databasePath()).size(), 0);
    QCOMPARE(w.windowTitle(), QStringLiteral("Pairwell 1.0"));
    // Centred, 150 twips (10 pixels) above the middle of the screen.
    const QRect screen = w.screen()->geometry();
    // Integer division: a 1920-pixel-wide screen and a 640-pixel-wide window give x = (1920 - 640)
    // / 2 = 640.
    QCOMPARE(w.x(), screen.x() + (screen.width() - w.width()) / 2);
    QCOMPARE(w.y(), screen.y() + (screen.height() - w.height()) / 2 - 10);

    auto *tabs = w.findChild<QTabWidget *>("SSTab1");
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), QStringLiteral("&Match"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Add Member"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("&Delete, Update, Search"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("&Questionnaire"));

    const QList<QAction *> menus = w.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->text(), QStringLiteral("&Exit"));
    // Exit is a plain action on the menu bar with no drop-down menu of its own.
    QVERIFY(!menus.at(0)->menu());
    QCOMPARE(menus.at(1)->text(), QStringLiteral("&Help"));
    const QList<QAction *> help = menus.at(1)->menu()->actions();
    QCOMPARE(help.size(), 3);
    QCOMPARE(help.at(0)->text(), QStringLiteral("Contents"));
    QVERIFY(help.at(1)->isSeparator());
    QCOMPARE(help.at(2)->text(), QStringLiteral("About"));

    QCOMPARE(w.findChild<QGroupBox *>("fmeQuestion")->title(), QStringLiteral("Question 1"));
    for (int i = 0; i <= 4; ++i) {
        QVERIFY(!w.optAnswer(i)->isHidden());
        QVERIFY(!w.optAnswer(i)->isChecked());
        QCOMPARE(w.optAnswer(i)->text(), QStringLiteral("Answer %1").arg(i + 1));
    }
    QVERIFY(!w.findChild<QPushButton *>("cmdPreviousQuestion")->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("cmdNextQuestion")->isEnabled());
    QVERIFY(!w.findChild<QPushButton *>("cmdMatchNext")->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("cmdMatch")->isEnabled());
    QCOMPARE(w.findChild<QPushButton *>("cmdMatch")->text(), QStringLiteral("Find Matches"));
    // The caption label must not be a direct child of the window: each DataControl carries its own
    // label named Caption.
    QCOMPARE(w.findChild<QLabel *>("Caption", Qt::FindDirectChildrenOnly), nullptr);
    QCOMPARE(w.Data1()->findChild<QLabel *>("Caption")->text(), QStringLiteral("Use arrows to scroll through names"));
    // The leading spaces are part of the expected caption text.
    QCOMPARE(w.Data2()->findChild<QLabel *>("Caption")->text(), QStringLiteral("          Select Member"));
    // EnteredAnswers holds QuestionCount + 1 entries so that it can be indexed by question number,
    // 1 to 50; index 0 is checked as well and starts empty like the rest.
    for (int i = 0; i < QuestionCount + 1; ++i)
        QVERIFY(w.EnteredAnswers().at(i).isEmpty());

    auto *viewer = w.findChild<QPlainTextEdit *>("Text4");
    QVERIFY(viewer->isReadOnly());
    QCOMPARE(viewer->parentWidget()->objectName(), QStringLiteral("SSFrame1(6)"));
    QCOMPARE(static_cast<QGroupBox *>(viewer->parentWidget())->title(), QStringLiteral("Questionnaire Viewer"));
    QVERIFY(
        viewer->toPlainText().contains(QStringLiteral("1) Which of the following activities do you enjoy the most?")));
    // The viewer's text has to include a line of exactly ViewerUnderscoreCount underscores.
    QVERIFY(viewer->toPlainText().contains(QString(ViewerUnderscoreCount, QLatin1Char('_'))));
}

void tst_frmPatientInfo::quotesRefusedWhenTypedAndPasted()
{
    frmPatientInfo &w = openWindow();
    // Twenty-six boxes from both the Add Member and the edit tab; keyClicks reaches a box even
    // when its tab is not the one shown.
    const QList<int> boxes = {0,  1,  2,  3,  4,  6,  8,  9,  10, 11, 13, 15, 16,
                              14, 17, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30, 31};
    for (int box : boxes) {
        w.Text1(box)->clear();
        QTest::keyClicks(w.Text1(box), QStringLiteral("O'Bri\"en"));
        // Both the single and the double quote are dropped as they are typed: "O'Bri\"en" becomes
        // "OBrien".
        QCOMPARE(w.Text1(box)->text(), QStringLiteral("OBrien"));
    }
    showTab(1);
    QLineEdit *first = w.Text1(0);
    first->clear();
    // The paste path is checked separately from typing: Ctrl+V inserts the clipboard text, and
    // both kinds of quote are stripped from it, so "D'Arcy \"Jr\"" becomes "DArcy Jr".
    QGuiApplication::clipboard()->setText(QStringLiteral("D'Arcy \"Jr\""));
    QTest::keyClick(first, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(first->text(), QStringLiteral("DArcy Jr"));
}

void tst_frmPatientInfo::spinButtonsStepAges()
{
    frmPatientInfo &w = openWindow();
    // Each SpinButton widget holds two QToolButtons named "up" and "down".
    auto spin = [&](const char *name, const char *direction) {
        QTest::mouseClick(w.findChild<QWidget *>(name)->findChild<QToolButton *>(direction), Qt::LeftButton);
    };
    showTab(1);
    // SpinButton4 steps box 16, the minimum match age. Down on an empty box leaves it empty.
    spin("SpinButton4", "down");
    QCOMPARE(w.Text1(16)->text(), QString());
    spin("SpinButton4", "up");
    // Up on an empty box starts at 1.
    QCOMPARE(w.Text1(16)->text(), QStringLiteral("1"));
    spin("SpinButton4", "down");
    spin("SpinButton4", "down");
    // Two steps down from 1 stop at 0, never going below it.
    QCOMPARE(w.Text1(16)->text(), QStringLiteral("0"));
    type(15, "25.5");
    spin("SpinButton5", "up");
    // The step is 1 and keeps the fraction: SpinButton5 takes box 15 from 25.5 to 26.5.
    QCOMPARE(w.Text1(15)->text(), QStringLiteral("26.5"));
    // Stepping the maximum leaves the minimum untouched.
    QCOMPARE(w.Text1(16)->text(), QStringLiteral("0"));
    showTab(2);
    type(30, "40");
    spin("SpinButton2", "down");
    // On the edit tab SpinButton2 steps box 30, the minimum, and SpinButton3 steps box 31, the
    // maximum, which goes from empty to 1.
    QCOMPARE(w.Text1(30)->text(), QStringLiteral("39"));
    spin("SpinButton3", "up");
    QCOMPARE(w.Text1(31)->text(), QStringLiteral("1"));
}

// "Save All Info" (tab "Add Member", on a complete new member) and "Save
// Now" (edit tab, on a stored member) with one box made wrong: the message,
// the focus on the failing box, nothing written.
void tst_frmPatientInfo::validation_data()
{
    // The columns are the tab clicked, the box made wrong, the text typed into it, the expected
    // message, and the box expected to hold the focus afterwards.
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    const int add = AddMemberTab;
    const int edit = EditTab;
    // Three spaces count as empty, so a blank first name gets the same message as an empty one.
    QTest::newRow("add: first name blank") << add << 0 << "   "
                                           << "Please enter new member's first name." << 0;
    QTest::newRow("add: last name") << add << 1 << ""
                                    << "Please enter new member's last name." << 1;
    QTest::newRow("add: home phone") << add << 2 << " "
                                     << "Please enter new member's home phone." << 2;
    QTest::newRow("add: age empty") << add << 6 << ""
                                    << "Please enter new member's age." << 6;
    QTest::newRow("add: age not a number") << add << 6 << "30 years"
                                           << "Please enter a valid age for this new member." << 6;
    QTest::newRow("add: age below 0") << add << 6 << "-1"
                                      << "Please enter a valid age for this new member." << 6;
    QTest::newRow("add: sex empty") << add << 13 << ""
                                    << "Please enter new member's sex." << 13;
    QTest::newRow("add: sex neither") << add << 13 << "X"
                                      << "New member's sex must be male or female." << 13;
    QTest::newRow("add: minimum empty") << add << 16 << ""
                                        << "Please enter the minimum age for this new member's matches." << 16;
    // "2O" ends in a capital letter O, not a zero, so it is not a number.
    QTest::newRow("add: minimum not a number")
        << add << 16 << "2O"
        << "Please enter a valid minimum age for this new member's matches." << 16;
    QTest::newRow("add: minimum below 0") << add << 16 << "-5"
                                          << "Please enter a valid minimum age for this new member's matches." << 16;
    QTest::newRow("add: maximum empty") << add << 15 << ""
                                        << "Please enter the maximum age for this new member's matches." << 15;
    QTest::newRow("add: maximum not a number")
        << add << 15 << "abc"
        << "Please enter a valid maximum age for this new member's matches." << 15;
    // validNewMember's maximum is 35, so a minimum of 36 is above it; the focus goes to the
    // maximum box 15, not to the box that was typed.
    QTest::newRow("add: minimum above maximum") << add << 16 << "36"
                                                << "Maximum age for each match cannot be less than minimum age!" << 15;
    // The edit tab uses other box numbers: 29 first name, 28 last name, 27 home phone, 17 age, 14
    // sex, 30 minimum and 31 maximum.
    QTest::newRow("edit: first name") << edit << 29 << " "
                                      << "Member's first name is required." << 29;
    QTest::newRow("edit: last name") << edit << 28 << ""
                                     << "Member's last name is required." << 28;
    QTest::newRow("edit: home phone") << edit << 27 << ""
                                      << "Member's home phone is required." << 27;
    QTest::newRow("edit: age empty") << edit << 17 << ""
                                     << "Member's age is required." << 17;
    QTest::newRow("edit: age not a number") << edit << 17 << "3O"
                                            << "Please enter a valid age for this member." << 17;
    // The spaces around " -0.5 " do not rescue it: a value below 0 is refused even when it has a
    // fraction.
    QTest::newRow("edit: age below 0") << edit << 17 << " -0.5 "
                                       << "Please enter a valid age for this member." << 17;
    QTest::newRow("edit: sex empty") << edit << 14 << "  "
                                     << "Member's sex is required." << 14;
    QTest::newRow("edit: sex neither") << edit << 14 << "W"
                                       << "Member's sex must be male or female." << 14;
    QTest::newRow("edit: minimum empty") << edit << 30 << ""
                                         << "Please enter the minimum age for this member's matches." << 30;
    QTest::newRow("edit: minimum not a number") << edit << 30 << "x"
                                                << "Please enter a valid minimum age for this member's matches." << 30;
    QTest::newRow("edit: maximum empty") << edit << 31 << ""
                                         << "Please enter the maximum age for this member's matches." << 31;
    // An inner space, as in "4 0", makes the value not a number.
    QTest::newRow("edit: maximum not a number") << edit << 31 << "4 0"
                                                << "Please enter a valid maximum age for this member's matches." << 31;
    QTest::newRow("edit: maximum below 0") << edit << 31 << "-40"
                                           << "Please enter a valid maximum age for this member's matches." << 31;
    // For this row to be refused, the stored maximum of the sample member must be below 36; the
    // focus again lands on the maximum box.
    QTest::newRow("edit: minimum above maximum") << edit << 30 << "36"
                                                 << "Maximum age for each match cannot be less than minimum age!" << 31;
}

void tst_frmPatientInfo::validation()
{
    QFETCH(int, tab);
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, focus);
    const bool adding = tab == AddMemberTab;
    // Edit rows need a stored member for the edit tab to show, while add rows start on an empty
    // database.
    if (!adding)
        addMembers({SampleMember("Anna", "Berg", "555")});
    frmPatientInfo &w = openWindow();
    // The snapshot is taken after the window has started, so only writes made by the save would
    // change it.
    const QList<QVariantMap> before = StoredRows(m_home->databasePath());
    showTab(tab);
    if (adding) {
        fillNewMember();
        // As questionNavigationTo50AndBack shows, a selection carries on to the next question. The
        // option 0 chosen on question 49 is therefore still checked on question 50, and the single
        // box made wrong is the only thing left for the save to refuse.
        answerUpTo50([](int) { return 0; });
    }
    // Typed after filling, so the wrong value replaces the valid one in that box.
    type(box, text);
    click(adding ? "cmdSaveAll" : "cmdSaveChanges");
    // Exactly one box: checking stops at the first refused value, with no second message or
    // success box.
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), message);
    // The two tabs title their refusals differently: "Pairwell" when adding and "Changes not
    // saved" when editing.
    QCOMPARE(m_dialogs->boxes.last().title, adding ? QStringLiteral("Pairwell") : QStringLiteral("Changes not saved"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    QCOMPARE(w.focusWidget(), w.Text1(focus));
    // A refused save must leave every stored row as it was.
    QCOMPARE(StoredRows(m_home->databasePath()), before);
}

void tst_frmPatientInfo::questionNavigationTo50AndBack()
{
    frmPatientInfo &w = openWindow();
    showTab(1);
    auto *previous = w.findChild<QPushButton *>("cmdPreviousQuestion");
    auto *next = w.findChild<QPushButton *>("cmdNextQuestion");
    // Questions for which IsTrueFalseQuestion holds show True and False on options 0 and 1 and
    // hide options 2 to 4. Question 15 hides only option 4, so it offers four choices.
    auto checkArrangement = [&](int question) {
        QCOMPARE(w.findChild<QGroupBox *>("fmeQuestion")->title(), QStringLiteral("Question %1").arg(question));
        QCOMPARE(w.CurrentQuestion(), question);
        const bool trueFalse = IsTrueFalseQuestion(question);
        QCOMPARE(w.optAnswer(0)->text(), trueFalse ? QStringLiteral("True") : QStringLiteral("Answer 1"));
        QCOMPARE(w.optAnswer(1)->text(), trueFalse ? QStringLiteral("False") : QStringLiteral("Answer 2"));
        QCOMPARE(w.optAnswer(2)->isHidden(), trueFalse);
        QCOMPARE(w.optAnswer(3)->isHidden(), trueFalse);
        QCOMPARE(w.optAnswer(4)->isHidden(), trueFalse || question == 15);
        // A hidden option is never the answer chosen.
        for (int i = 0; i <= 4; ++i)
            QVERIFY(!(w.optAnswer(i)->isHidden() && w.optAnswer(i)->isChecked()));
    };
    // True when none of the five options is checked.
    auto nothingChosen = [&] {
        for (int i = 0; i <= 4; ++i) {
            if (w.optAnswer(i)->isChecked())
                return false;
        }
        return true;
    };

    // Option 3 on question 1; each pass of the loop below clicks Next from question - 1 into
    // question.
    choose(w.optAnswer(3));
    for (int question = 2; question <= QuestionCount; ++question) {
        if (question == 14 || question == 20)
            choose(w.optAnswer(1)); // answer "False" on 13 and 19
        if (question == 16)
            choose(w.optAnswer(3)); // answer d on 15
        // Each Next stores the answer of the question being left, which is why EnteredAnswers is
        // checked only after the loop.
        click("cmdNextQuestion");
        checkArrangement(question);
        QVERIFY(previous->isEnabled());
        // Through question 12 the option chosen on question 1 is still checked, so each of them
        // stores 3.
        if (question <= 12)
            QVERIFY(w.optAnswer(3)->isChecked()); // other questions keep the selection
        // The answer chosen is not offered, and none is chosen for the user.
        if (question == 13 || question == 16)
            QVERIFY(nothingChosen());
        if (question == 15)
            QVERIFY(w.optAnswer(1)->isChecked()); // a selection the question offers stays
        if (question == 21)
            QVERIFY(w.optAnswer(1)->isChecked()); // "False" stays on a True/False question
    }
    // Next is disabled on question 50, the last one.
    QVERIFY(!next->isEnabled());
    // The stored indexes follow the option chosen: questions 1 to 12 store 3, 13 and 14 store 1,
    // and 15 stores 3 from option d.
    QCOMPARE(w.EnteredAnswers().at(1), QStringLiteral("3"));
    QCOMPARE(w.EnteredAnswers().at(12), QStringLiteral("3"));
    QCOMPARE(w.EnteredAnswers().at(13), QStringLiteral("1"));
    QCOMPARE(w.EnteredAnswers().at(14), QStringLiteral("1")); // "False" stays selected
    QCOMPARE(w.EnteredAnswers().at(15), QStringLiteral("3"));
    // Questions left without an answer store none.
    for (int question : {16, 17, 18})
        QVERIFY(w.EnteredAnswers().at(question).isEmpty());
    // Option 1, chosen on 19, carries through to 49, which is why 49 stores 1.
    QCOMPARE(w.EnteredAnswers().at(19), QStringLiteral("1"));
    QCOMPARE(w.EnteredAnswers().at(49), QStringLiteral("1"));
    // Question 50 was reached but never left, so nothing has been stored for it yet.
    QVERIFY(w.EnteredAnswers().at(50).isEmpty());

    // Going back from 49 to 1, each Previous stores the answer of the question being left, just as
    // Next does.
    for (int question = QuestionCount - 1; question >= 1; --question) {
        // Chosen while on question 16, before moving back to 15, so leaving 16 stores 1 for it, as
        // checked at the end.
        if (question == 15)
            choose(w.optAnswer(1));
        click("cmdPreviousQuestion");
        checkArrangement(question);
        QVERIFY(next->isEnabled());
        if (question == 15)
            QVERIFY(w.optAnswer(1)->isChecked()); // going back does not select option 0
        // Previous is enabled on every question but the first.
        QCOMPARE(previous->isEnabled(), question > 1);
    }
    // Leaving question 50 backwards stored the option 1 that had carried over from 49.
    QCOMPARE(w.EnteredAnswers().at(50), QStringLiteral("1"));
    QCOMPARE(w.EnteredAnswers().at(16), QStringLiteral("1"));
}

void tst_frmPatientInfo::unansweredQuestionsStopTheSave()
{
    frmPatientInfo &w = openWindow();
    showTab(1);
    fillNewMember();
    const QString unfinished = QStringLiteral(
        "Please finish entering answers to questionnaire before saving all data.");
    // The first save has no answers at all, so only the questionnaire message can appear.
    click("cmdSaveAll");
    QCOMPARE(lastMessage(), unfinished);

    // Answers up to 49, back to 48: answer 50 is still missing.
    while (w.CurrentQuestion() < 49) {
        choose(w.optAnswer(1));
        click("cmdNextQuestion");
    }
    choose(w.optAnswer(0));
    click("cmdPreviousQuestion");
    QCOMPARE(w.CurrentQuestion(), 48);
    // Clears the recorded boxes so the count below covers only this second save.
    m_dialogs->clearShown();
    click("cmdSaveAll");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), unfinished);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    // No row is written while an answer is missing.
    QCOMPARE(StoredRows(m_home->databasePath()).size(), 0);
}

void tst_frmPatientInfo::addMemberWithFiftyAnswers()
{
    frmPatientInfo &w = openWindow();
    showTab(1);
    // Spaces around the names, the age and the sex: they are stored trimmed (Anna, Müller, 31, f)
    // while the boxes keep them.
    fillNewMember({{0, " Anna "},
                   {1, "Müller "},
                   {2, "555-0101"},
                   {3, "1 Oak Street"},
                   {4, "Springfield"},
                   {8, "City Hospital"},
                   {9, "Ward 3"},
                   {10, "Riverside"},
                   {11, "555-0199"},
                   {6, " 31"},
                   {13, " f "},
                   {16, "25"},
                   {15, "40"}});
    // The remainder keeps the index within the options a question shows: with five options
    // question 7 gives 2, and with two options question 13 gives 1.
    auto codeFor = [](int question) { return question % OptionCount(question); };
    answerUpTo50(codeFor);
    // Question 50 is saved with the option selected, without "Next Question".
    choose(w.optAnswer(4));
    // A single box: after a successful save no other message, such as an unsaved-edit question,
    // comes up.
    click("cmdSaveAll");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("New member successfully added to database!"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Information);
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Pairwell"));

    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 1);
    const QVariantMap &row = rows.first();
    QCOMPARE(row.value("FirstName").toString(), QStringLiteral("Anna"));
    QCOMPARE(row.value("LastName").toString(), QStringLiteral("Müller"));
    QCOMPARE(row.value("HomePhone").toString(), QStringLiteral("555-0101"));
    QCOMPARE(row.value("HomeAddress1").toString(), QStringLiteral("1 Oak Street"));
    QCOMPARE(row.value("HomeAddress2").toString(), QStringLiteral("Springfield"));
    QCOMPARE(row.value("WorkAddress1").toString(), QStringLiteral("City Hospital"));
    QCOMPARE(row.value("WorkAddress2").toString(), QStringLiteral("Ward 3"));
    QCOMPARE(row.value("WorkAddress3").toString(), QStringLiteral("Riverside"));
    QCOMPARE(row.value("WorkPhone").toString(), QStringLiteral("555-0199"));
    QCOMPARE(row.value("Age").toInt(), 31);
    QCOMPARE(row.value("Sex").toString(), QStringLiteral("f"));
    QCOMPARE(row.value("AgeMin").toInt(), 25);
    QCOMPARE(row.value("AgeMax").toInt(), 40);
    // Questions 1 to 49 each store codeFor(n), and question 50 stores the 4 chosen before saving.
    for (int n = 1; n < QuestionCount; ++n)
        QCOMPARE(row.value(QStringLiteral("Answer%1").arg(n)).toInt(), codeFor(n));
    QCOMPARE(row.value("Answer50").toInt(), 4);

    // Both views were refreshed and show the new member; the boxes keep
    // their contents for the next member.
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("Müller"));
    QCOMPARE(w.findChild<QLineEdit *>("txtLastName")->text(), QStringLiteral("Müller"));
    // Box 0 on the Add Member tab still holds the untrimmed text typed.
    QCOMPARE(w.Text1(0)->text(), QStringLiteral(" Anna "));
    // After the save the pointer is no longer an hourglass.
    QVERIFY(!platform::mousePointer().isHourglass());
}

void tst_frmPatientInfo::sameKeyReplacesMember()
{
    // Otto Berg shares the last name and home phone of the validNewMember default, and only the
    // first name differs.
    addMembers({SampleMember("Otto", "Berg", "555-0101")});
    frmPatientInfo &w = openWindow();
    showTab(1);
    fillNewMember();
    answerUpTo50([](int) { return 0; });
    // The first save stores Anna Berg with option 0 on every question, question 50 included.
    click("cmdSaveAll");
    type(6, "44");
    type(1, "BERG");
    // Changes only the answer to question 50, which is still the question shown.
    choose(w.optAnswer(1));
    click("cmdSaveAll");
    // After both saves the test expects two rows: Otto Berg, and one Anna with the last name BERG,
    // age 44 and answer 50 = 1. The second save takes the place of the first Anna rather than
    // adding a third row.
    QCOMPARE(lastMessage(), QStringLiteral("New member successfully added to database!"));
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).value("FirstName").toString(), QStringLiteral("Otto"));
    QCOMPARE(rows.at(1).value("LastName").toString(), QStringLiteral("BERG"));
    QCOMPARE(rows.at(1).value("Age").toInt(), 44);
    QCOMPARE(rows.at(1).value("Answer50").toInt(), 1);
}

void tst_frmPatientInfo::clearAllBoxesKeepsAnswers()
{
    frmPatientInfo &w = openWindow();
    showTab(1);
    fillNewMember();
    type(3, "1 Oak Street");
    // Twelve clicks of Next move from question 1 to 13 without choosing anything.
    for (int q = 1; q < 13; ++q)
        click("cmdNextQuestion");
    choose(w.optAnswer(0));
    click("cmdNextQuestion");
    choose(w.optAnswer(1));
    // Clicked on question 14, with option 0 stored for 13 and option 1 checked on 14.
    click("cmdClearAll");
    // The same thirteen Add Member boxes that quotesRefusedWhenTypedAndPasted also covers; all are
    // emptied.
    for (int box : {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 13, 15, 16})
        QVERIFY(w.Text1(box)->text().isEmpty());
    QCOMPARE(w.CurrentQuestion(), 1);
    QVERIFY(!w.findChild<QPushButton *>("cmdPreviousQuestion")->isEnabled());
    QVERIFY(w.findChild<QPushButton *>("cmdNextQuestion")->isEnabled());
    for (int i = 0; i <= 4; ++i)
        QVERIFY(!w.optAnswer(i)->isHidden());
    // Question 1 shows the five lettered answers again, not the True and False of the question
    // left.
    QCOMPARE(w.optAnswer(0)->text(), QStringLiteral("Answer 1"));
    QCOMPARE(w.optAnswer(1)->text(), QStringLiteral("Answer 2"));
    // The option last chosen stays checked after the jump back to question 1.
    QVERIFY(w.optAnswer(1)->isChecked());
    // The answer stored when question 13 was left survives the clear.
    QCOMPARE(w.EnteredAnswers().at(13), QStringLiteral("0"));
}

void tst_frmPatientInfo::saveNowStoresAsTyped()
{
    addMembers({SampleMember("Anna", "Berg", "555", "F"), SampleMember("Otto", "Stone", "556")});
    frmPatientInfo &w = openWindow();
    showTab(2);
    // The sex " m " passes the check with its spaces around it.
    type(14, " m ");
    type(28, "Bergmann ");
    type(26, "9 Elm Drive");
    click("cmdSaveChanges");
    QCOMPARE(lastMessage(), QStringLiteral("Changes successfully saved."));
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Pairwell"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Information);
    const QVariantMap row = StoredRows(m_home->databasePath()).first();
    // The edit tab stores values as typed, spaces included, unlike "Save All Info", which stores
    // them trimmed.
    QCOMPARE(row.value("Sex").toString(), QStringLiteral(" m "));
    QCOMPARE(row.value("LastName").toString(), QStringLiteral("Bergmann "));
    QCOMPARE(row.value("HomeAddress1").toString(), QStringLiteral("9 Elm Drive"));
    // The Match tab's view is refreshed by the save as well.
    QCOMPARE(w.findChild<QLineEdit *>("txtLastName")->text(), QStringLiteral("Bergmann "));
    // Saved edits raise no question when moving on.
    m_dialogs->clearShown();
    // Once saved, the edits count as clean, so moving on asks nothing.
    clickData("Data1", "MoveNext");
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
}

void tst_frmPatientInfo::deleteMember()
{
    openWindow();
    showTab(2);
    // Delete on an empty table shows no box at all, not even the confirmation.
    click("cmdDelete"); // empty table: nothing happens
    QVERIFY(m_dialogs->boxes.isEmpty());
    // The window is destroyed before the members are written, so the next window starts on them.
    m_window.reset();

    addMembers(
        {SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2"), SampleMember("Ida", "Reed", "3")});
    frmPatientInfo &again = openWindow();
    showTab(2);
    // Data1 moves to Otto and Data2 to Ida; Delete acts on the member shown by Data1, the one on
    // the edit tab.
    clickData("Data1", "MoveNext");
    clickData("Data2", "MoveLast");
    // The queued No answers the confirmation, and all three rows remain.
    m_dialogs->answers.enqueue(MessageAnswer::No);
    click("cmdDelete");
    QCOMPARE(m_dialogs->boxes.last().text,
             QStringLiteral("Are you sure you wish to delete this person from the database?"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Question);
    QCOMPARE(m_dialogs->boxes.last().buttons, MessageButtons::YesNo);
    QCOMPARE(StoredRows(m_home->databasePath()).size(), 3);

    // An edit made before Delete raises no unsaved-edit question: the confirmation is the only box
    // shown.
    type(19, "edited before deleting");
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    m_dialogs->clearShown();
    click("cmdDelete");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 2);
    // Otto was removed, leaving Anna and Ida, while Ida, shown by the Match view, stays.
    QCOMPARE(rows.at(1).value("FirstName").toString(), QStringLiteral("Ida"));
    // After a delete both views start again from the first member.
    QCOMPARE(again.Text1(29)->text(), QStringLiteral("Anna"));
    QCOMPARE(again.findChild<QLineEdit *>("txtFirstName")->text(), QStringLiteral("Anna"));
}

void tst_frmPatientInfo::searchOnEditTab()
{
    addMembers({SampleMember("Bo", "Berg", "1"), SampleMember("Anna", "Müller", "2"),
                SampleMember("Otto", "Stone", "3"), SampleMember("Carl", "MÜLLER", "4")});
    frmPatientInfo &w = openWindow();
    showTab(2);
    // The answer is trimmed and compared without regard to case, so "  müller " finds Anna Müller,
    // the first of the two matches in stored order.
    m_dialogs->inputAnswers.enqueue(QStringLiteral("  müller "));
    click("cmdSearch");
    // The prompt, title and empty default text of the input box are checked each time.
    QCOMPARE(m_dialogs->inputs.last().prompt, QStringLiteral("Enter Last Name to find:"));
    QCOMPARE(m_dialogs->inputs.last().title, QStringLiteral("Search for a Member"));
    QCOMPARE(m_dialogs->inputs.last().defaultText, QString());
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));

    m_dialogs->inputAnswers.enqueue(QStringLiteral(" Nobody "));
    click("cmdSearch");
    // The not-found message shows the name trimmed, and the view stays on Anna.
    QCOMPARE(lastMessage(), QStringLiteral("Member with last name Nobody not found."));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));

    m_dialogs->clearShown();
    // A blank answer, then a click with nothing left in the queue: neither shows a box or moves
    // the view.
    m_dialogs->inputAnswers.enqueue(QStringLiteral("   "));
    click("cmdSearch");
    click("cmdSearch"); // cancelled
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
}

void tst_frmPatientInfo::searchAndNextOnMatchTab()
{
    addMembers({SampleMember("Bo", "Berg", "1"), SampleMember("Anna", "Müller", "2"),
                SampleMember("Otto", "O'Brien", "3"), SampleMember("Carl", "MÜLLER", "4")});
    frmPatientInfo &w = openWindow();
    showTab(0);
    auto *next = w.findChild<QPushButton *>("cmdMatchNext");
    auto *firstName = w.findChild<QLineEdit *>("txtFirstName");

    // A search for O'Brien is expected to report not found, even with a stored member of that last
    // name.
    m_dialogs->inputAnswers.enqueue(QStringLiteral("O'Brien"));
    click("cmdMatchSearch");
    QCOMPARE(m_dialogs->inputs.last().prompt, QStringLiteral("Enter Last Name of member to find:"));
    QCOMPARE(m_dialogs->inputs.last().title, QStringLiteral("Search for a Member"));
    QCOMPARE(lastMessage(), QStringLiteral("Member with last name O'Brien not found."));
    QCOMPARE(firstName->text(), QStringLiteral("Bo"));
    // After a failed search the view stays on the first member and Next stays disabled.
    QVERIFY(!next->isEnabled());

    m_dialogs->inputAnswers.enqueue(QStringLiteral(" MÜLLER "));
    m_dialogs->clearShown();
    click("cmdMatchSearch");
    QVERIFY(m_dialogs->boxes.isEmpty());
    // MatchSearchName keeps the answer as typed, spaces included, while matching ignores the
    // spaces and the case.
    QCOMPARE(w.MatchSearchName(), QStringLiteral(" MÜLLER "));
    QCOMPARE(firstName->text(), QStringLiteral("Anna"));
    QVERIFY(next->isEnabled());
    click("cmdMatchNext");
    // Next goes on to the following member with the same last name: Carl MÜLLER, the fourth row.
    QCOMPARE(firstName->text(), QStringLiteral("Carl"));
    QVERIFY(m_dialogs->boxes.isEmpty());
    click("cmdMatchNext");
    // With no further match Next reports it using the trimmed name, stays on Carl and is disabled.
    QCOMPARE(lastMessage(), QStringLiteral("No other members found with last name MÜLLER."));
    QCOMPARE(firstName->text(), QStringLiteral("Carl"));
    QVERIFY(!next->isEnabled());

    m_dialogs->inputAnswers.enqueue(QStringLiteral("Stone"));
    click("cmdMatchSearch");
    // A failed search leaves the Match view on Carl.
    QCOMPARE(lastMessage(), QStringLiteral("Member with last name Stone not found."));
    QCOMPARE(firstName->text(), QStringLiteral("Carl"));
    // The edit tab's view did not move.
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Bo"));
}

void tst_frmPatientInfo::unsavedEditsAreNotLostWhenMoving()
{
    addMembers(
        {SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2"), SampleMember("Ida", "Reed", "3")});
    const QList<QVariantMap> before = StoredRows(m_home->databasePath());
    frmPatientInfo &w = openWindow();
    showTab(2);
    // Named, as the question also comes up on other tabs ("Save All Info").
    const QString question = QStringLiteral("The changes to Anna Berg on the tab \"Delete, Update, Search\" have "
                                            "not been saved.\n\nSave them?");

    // Moving without edits asks nothing.
    clickData("Data1", "MoveNext");
    clickData("Data1", "MovePrevious");
    QVERIFY(m_dialogs->boxes.isEmpty());

    type(19, "555-7777");
    // Cancel leaves the view on Anna with the edit still in its box.
    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    clickData("Data1", "MoveNext");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), question);
    QCOMPARE(m_dialogs->boxes.last().buttons, MessageButtons::YesNoCancel);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Question);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-7777"));

    // Yes with an edit that fails validation: the message, and stay.
    type(29, "");
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    m_dialogs->inputAnswers.enqueue(QStringLiteral("Reed"));
    click("cmdSearch");
    QCOMPARE(lastMessage(), QStringLiteral("Member's first name is required."));
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Changes not saved"));
    QCOMPARE(w.focusWidget(), w.Text1(29));
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("Berg"));
    // The refused save wrote nothing.
    QCOMPARE(StoredRows(m_home->databasePath()), before);

    // No: the edits are dropped and the view moves.
    m_dialogs->answers.enqueue(MessageAnswer::No);
    // No drops the edit and lets MoveLast go to Ida.
    clickData("Data1", "MoveLast");
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Ida"));
    QCOMPARE(StoredRows(m_home->databasePath()), before);

    // Yes: saved through "Save Now"'s checks, then moved.
    type(17, "52");
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    clickData("Data1", "MoveFirst");
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
    QCOMPARE(StoredRows(m_home->databasePath()).at(2).value("Age").toInt(), 52);

    // Adding a member refreshes the view: the same question comes first.
    type(19, "555-8888");
    showTab(1);
    fillNewMember({{0, "Eva"}, {1, "Lind"}, {2, "9"}, {6, "30"}, {13, "F"}, {16, "25"}, {15, "35"}});
    answerUpTo50([](int) { return 0; });
    m_dialogs->clearShown();
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    click("cmdSaveAll");
    // Two boxes, the unsaved-edit question and then the success message, in that order.
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(m_dialogs->boxes.at(0).text, question);
    QCOMPARE(m_dialogs->boxes.at(1).text, QStringLiteral("New member successfully added to database!"));
    const QList<QVariantMap> rows = StoredRows(m_home->databasePath());
    QCOMPARE(rows.size(), 4);
    // Yes saved Anna's work phone as well as adding Eva, giving four rows.
    QCOMPARE(rows.at(0).value("WorkPhone").toString(), QStringLiteral("555-8888"));
}

void tst_frmPatientInfo::closingAsksAboutUnsavedEdits()
{
    addMembers({SampleMember("Anna", "Berg", "1")});
    frmPatientInfo &w = openWindow();
    // Nothing edited, so close() returns true without a question.
    QVERIFY(w.close()); // nothing edited: closes without a question
    QVERIFY(m_dialogs->boxes.isEmpty());

    // Replacing m_window destroys the window already closed.
    frmPatientInfo &edited = openWindow();
    showTab(2);
    type(25, "Flat 2");
    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    // Cancel makes close() return false and leaves the window open.
    QVERIFY(!edited.close());
    QVERIFY(edited.isVisible());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), QStringLiteral("The changes to Anna Berg on the tab \"Delete, Update, Search\" have not "
                                           "been saved.\n\nSave them?"));
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    // Yes saves the edit and then lets the window close.
    QVERIFY(edited.close());
    QCOMPARE(StoredRows(m_home->databasePath()).first().value("HomeAddress2").toString(), QStringLiteral("Flat 2"));
}

void tst_frmPatientInfo::editsAskedAboutWhereverTheViewLands()
{
    addMembers({SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2")});
    frmPatientInfo &w = openWindow();
    showTab(EditTab);
    // Box 19 as stored for the first member, read before any edit.
    const QString stored = w.Text1(19)->text();

    // "First" on the first member, "Last" on the last, a search finding
    // the member shown: each would show the stored values over the edits.
    type(19, "555-1111");
    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    // On the first member MoveFirst would reload it over the edit, so the question is asked;
    // Cancel keeps the edit.
    clickData("Data1", "MoveFirst");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-1111"));

    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    m_dialogs->inputAnswers.enqueue(QStringLiteral("Berg"));
    // A search that finds the member already shown asks too.
    click("cmdSearch");
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-1111"));

    m_dialogs->answers.enqueue(MessageAnswer::No);
    // No drops the edit and moves to Otto, the last member; that is the third box.
    clickData("Data1", "MoveLast");
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
    type(19, "555-2222");
    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    // MoveLast while already on the last member asks, making the fourth box.
    clickData("Data1", "MoveLast");
    QCOMPARE(m_dialogs->boxes.size(), 4);
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-2222"));

    // No drops the edits and shows the stored values.
    m_dialogs->answers.enqueue(MessageAnswer::No);
    clickData("Data1", "MoveLast");
    // The edit is dropped and the box shows the value stored for Otto, which the test expects to
    // equal the value read from Anna at the start.
    QCOMPARE(w.Text1(19)->text(), stored);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
}

void tst_frmPatientInfo::storedQuotesAndLongValuesKept()
{
    addMembers({SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2")});
    // 40000 x characters followed by a double-quoted word: a value far longer than anything typed,
    // with a quote in it.
    const QString longAddress = QString(40000, QLatin1Char('x')) + QStringLiteral(" \"Rear\"");
    // The change is written through a separate connection before the window opens, with the values
    // bound rather than placed in the SQL text.
    otherProgram(m_home->databasePath(),
                 QStringLiteral("UPDATE People SET LastName = ?, HomeAddress1 = ? WHERE FirstName = 'Anna'"),
                 {QStringLiteral("O'Hara"), longAddress});
    frmPatientInfo &w = openWindow();
    // The stored apostrophe is shown as it is, though typing one is refused.
    QCOMPARE(w.findChild<QLineEdit *>("txtLastName")->text(), QStringLiteral("O'Hara"));
    showTab(EditTab);
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("O'Hara"));
    QCOMPARE(w.Text1(26)->text(), longAddress);

    // Nothing edited: moving away and back asks nothing.
    clickData("Data1", "MoveNext");
    clickData("Data1", "MovePrevious");
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("O'Hara"));

    // Typed and pasted quotes are still refused around the stored one.
    w.Text1(28)->setFocus();
    QTest::keyClick(w.Text1(28), Qt::Key_End);
    QTest::keyClicks(w.Text1(28), QStringLiteral("'s\""));
    // End, then 's" is typed: the typed quotes are dropped and the stored one stays, giving
    // O'Haras.
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("O'Haras"));
    QTest::keyClick(w.Text1(28), Qt::Key_Home);
    QGuiApplication::clipboard()->setText(QStringLiteral("'Mc"));
    QTest::keyClick(w.Text1(28), Qt::Key_V, Qt::ControlModifier);
    // The quote at the start of the pasted "'Mc" is stripped, giving McO'Haras.
    QCOMPARE(w.Text1(28)->text(), QStringLiteral("McO'Haras"));

    type(19, "555-3333");
    click("cmdSaveChanges");
    QCOMPARE(lastMessage(), QStringLiteral("Changes successfully saved."));
    const QVariantMap row = StoredRows(m_home->databasePath()).first();
    QCOMPARE(row.value("LastName").toString(), QStringLiteral("McO'Haras"));
    // The save keeps the long address with its quotes unchanged.
    QCOMPARE(row.value("HomeAddress1").toString(), longAddress);
    QCOMPARE(row.value("WorkPhone").toString(), QStringLiteral("555-3333"));
}

void tst_frmPatientInfo::writesThatReachNoMemberAreReported()
{
    addMembers(
        {SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2"), SampleMember("Ida", "Reed", "3")});
    frmPatientInfo &w = openWindow();
    showTab(EditTab);
    const QString path = m_home->databasePath();
    // The full message, shown by both Save Now and the Yes of the leave question.
    const QString gone = QStringLiteral("This member is no longer in the database: another program deleted it, or "
                                        "saved it again, after it was shown here. Your changes have not been saved "
                                        "and are still on screen.");

    // Deleted by another copy: Save Now, and Yes when leaving, save nothing.
    type(19, "555-0000");
    // Anna is deleted behind the window's back after she was shown.
    otherProgram(path, QStringLiteral("DELETE FROM People WHERE FirstName = 'Anna'"));
    click("cmdSaveChanges");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(lastMessage(), gone);
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Changes not saved"));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    // The edit and the member shown both stay on screen.
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-0000"));
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    // Yes on leaving tries the same save, which fails the same way, so the view stays.
    clickData("Data1", "MoveNext");
    QCOMPARE(lastMessage(), gone);
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-0000"));
    // Only Otto and Ida remain, and neither received the edit.
    QCOMPARE(StoredRows(path).size(), 2);
    for (const QVariantMap &row : StoredRows(path))
        QVERIFY(row.value("WorkPhone").toString() != QStringLiteral("555-0000"));
    m_dialogs->answers.enqueue(MessageAnswer::No);
    // No drops the edit; the first member is now Otto, as Anna is gone.
    clickData("Data1", "MoveFirst");
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));

    // Changed by another program: not saved at first; the screen then shows
    // the other program's change beside the user's edit, so a second Save
    // Now stores both and undoes neither.
    type(19, "555-1111");
    otherProgram(path, QStringLiteral("UPDATE People SET HomeAddress2 = 'Flat 9', Age = 41 WHERE FirstName = 'Otto'"));
    m_dialogs->clearShown();
    click("cmdSaveChanges");
    // Even a field not edited on screen (the address, the age) makes the first save refuse and
    // reload those boxes.
    QCOMPARE(lastMessage(), QStringLiteral("Another program changed this member after it was shown here. Your "
                                           "changes have not been saved and are still on screen; the other boxes "
                                           "now show the member as stored. Press Save Now again to save your "
                                           "changes."));
    QCOMPARE(m_dialogs->boxes.last().title, QStringLiteral("Changes not saved"));
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-1111"));
    QCOMPARE(w.Text1(25)->text(), QStringLiteral("Flat 9"));
    QCOMPARE(w.Text1(17)->text(), QStringLiteral("41"));
    QVERIFY(StoredRows(path).first().value("WorkPhone").toString() != QStringLiteral("555-1111"));
    // The second press stores the edit along with the other program's change.
    click("cmdSaveChanges");
    QCOMPARE(lastMessage(), QStringLiteral("Changes successfully saved."));
    QCOMPARE(StoredRows(path).first().value("WorkPhone").toString(), QStringLiteral("555-1111"));
    QCOMPARE(StoredRows(path).first().value("HomeAddress2").toString(), QStringLiteral("Flat 9"));
    QCOMPARE(StoredRows(path).first().value("Age").toInt(), 41);
    // Data1 no longer counts as edited after the save.
    QVERIFY(!w.Data1()->isEdited());

    // Delete of a member already deleted: said so, both views start afresh.
    otherProgram(path, QStringLiteral("DELETE FROM People WHERE FirstName = 'Otto'"));
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    // Otto was deleted by the other connection; Yes confirms the delete of a member who is already
    // gone.
    click("cmdDelete");
    QCOMPARE(lastMessage(), QStringLiteral("This member had already been deleted by another program."));
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Exclamation);
    // Both views moved on to Ida, now the only member.
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Ida"));
    QCOMPARE(w.findChild<QLineEdit *>("txtFirstName")->text(), QStringLiteral("Ida"));

    // Delete of a member changed meanwhile: not deleted, shown as stored.
    otherProgram(path, QStringLiteral("UPDATE People SET WorkPhone = '999' WHERE FirstName = 'Ida'"));
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    // Ida's work phone was changed meanwhile, so the delete is refused and the view reloads it.
    click("cmdDelete");
    QCOMPARE(lastMessage(), QStringLiteral("Another program changed this member after it was shown here, so it was "
                                           "not deleted. It is now shown as stored; press Delete again if you still "
                                           "wish to delete this person."));
    QCOMPARE(StoredRows(path).size(), 1);
    // The box shows the work phone written by the other connection.
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("999"));
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    // The second confirmed delete goes through.
    click("cmdDelete");
    QCOMPARE(StoredRows(path).size(), 0);
}

void tst_frmPatientInfo::addingOverTheEditedMemberAsksFirst()
{
    addMembers({SampleMember("Anna", "Berg", "555-0101"), SampleMember("Otto", "Stone", "2")});
    frmPatientInfo &w = openWindow();
    const QString path = m_home->databasePath();
    const QList<QVariantMap> before = StoredRows(path);
    showTab(EditTab);
    // An unsaved edit to Anna, who is then replaced through the Add Member tab.
    type(19, "555-2222");
    showTab(AddMemberTab);
    fillNewMember(); // Anna Berg 555-0101 again: replaces the member edited
    answerUpTo50([](int) { return 1; });

    // Cancel: nothing added, the edits stay.
    m_dialogs->answers.enqueue(MessageAnswer::Cancel);
    // Cancel on the unsaved-edit question stops the add entirely.
    click("cmdSaveAll");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(StoredRows(path), before);
    QCOMPARE(w.Text1(19)->text(), QStringLiteral("555-2222"));

    // Yes: the edits are saved while the member is still there, then replaced.
    m_dialogs->answers.enqueue(MessageAnswer::Yes);
    m_dialogs->clearShown();
    click("cmdSaveAll");
    // The unsaved-edit question and the success message.
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(lastMessage(), QStringLiteral("New member successfully added to database!"));
    const QList<QVariantMap> rows = StoredRows(path);
    QCOMPARE(rows.size(), 2);
    // Anna is now the second row: replaced after Otto, with the answers from the add.
    QCOMPARE(rows.at(1).value("FirstName").toString(), QStringLiteral("Anna"));
    // The edit tab shows a member that exists, and writes to it work.
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
    showTab(EditTab);
    type(19, "555-4444");
    click("cmdSaveChanges");
    QCOMPARE(lastMessage(), QStringLiteral("Changes successfully saved."));
    // Otto is the first row after Anna's replacement.
    QCOMPARE(StoredRows(path).first().value("WorkPhone").toString(), QStringLiteral("555-4444"));
}

void tst_frmPatientInfo::exitEndsAtOnce()
{
    addMembers({SampleMember("Anna", "Berg", "1")});
    frmPatientInfo &w = openWindow();
    showTab(2);
    // An unsaved edit, which Exit is expected to pass over without any question.
    type(25, "Flat 2");
    // Queued to run once the event loop below starts, since Exit is expected to end that loop.
    QTimer::singleShot(0, &w, [&w] { w.findChild<QAction *>("mnuExit")->trigger(); });
    QTimer guard; // not ended: fail instead of hanging
    guard.setSingleShot(true);
    // Exit code 1 marks the guard's timeout, so the QCOMPARE below can tell it from the window
    // ending the loop.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    // Passes only if Exit ended the loop with code 0 within five seconds.
    QCOMPARE(QCoreApplication::exec(), 0);
    // Ending through Exit showed no box, not even about the unsaved edit.
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void tst_frmPatientInfo::notADatabaseIsReported()
{
    QFile file(m_home->databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The line is 32 bytes, so the file holds 32 × 300 = 9600 bytes of text with no database
    // structure.
    file.write(QByteArray("Minutes of the members' meeting\n").repeated(300));
    file.close();
    frmPatientInfo &w = openWindow();
    QCOMPARE(m_dialogs->boxes.size(), 1);
    const RecordingDialogs::Box box = m_dialogs->boxes.first();
    QCOMPARE(box.title, QStringLiteral("Pairwell"));
    QCOMPARE(box.icon, MessageIcon::Critical);
    // The message names the file with the platform's native separators.
    QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_home->databasePath())), qPrintable(box.text));
    QVERIFY2(box.text.contains("not a member database"), qPrintable(box.text));

    // The window stays usable and keeps reporting instead of failing silently.
    showTab(1);
    click("cmdNextQuestion");
    QCOMPARE(w.CurrentQuestion(), 2);
    click("cmdPreviousQuestion");
    fillNewMember();
    answerUpTo50([](int) { return 0; });
    m_dialogs->clearShown();
    // A save on the broken file reports a Critical box.
    click("cmdSaveAll");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
    // After the failure the pointer is back from an hourglass.
    QVERIFY(!platform::mousePointer().isHourglass());
    showTab(2);
    m_dialogs->clearShown();
    click("cmdDelete");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
    // The file is unchanged in size, so nothing was written over it.
    QCOMPARE(file.size(), qint64(32 * 300));
}

void tst_frmPatientInfo::lockedDatabaseIsReported()
{
    addMembers({SampleMember("Anna", "Berg", "1")});
    const QList<QVariantMap> before = StoredRows(m_home->databasePath());
    frmPatientInfo &w = openWindow();
    showTab(2);
    type(26, "New Street 1");
    {
        // A second connection under its own name, holding the file as another program would.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(m_home->databasePath());
        QVERIFY(other.open());
        QSqlQuery lock(other);
        // BEGIN EXCLUSIVE takes the SQLite lock, which blocks the window's save until ROLLBACK
        // below releases it.
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        click("cmdSaveChanges");
        QVERIFY(lock.exec("ROLLBACK"));
        // The block ends so the query and the handle are gone before removeDatabase, which Qt
        // warns about while a connection is still in use.
        other.close();
    }
    QSqlDatabase::removeDatabase("other-program");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
    QVERIFY2(lastMessage().contains("Another program is using the file"), qPrintable(lastMessage()));
    // The locked save wrote nothing, and the edit stays on screen.
    QCOMPARE(StoredRows(m_home->databasePath()), before);
    // The edit is still on screen and can be saved once the file is free.
    QCOMPARE(w.Text1(26)->text(), QStringLiteral("New Street 1"));
    click("cmdSaveChanges");
    // With the lock gone, the same save succeeds without retyping.
    QCOMPARE(lastMessage(), QStringLiteral("Changes successfully saved."));
    QCOMPARE(StoredRows(m_home->databasePath()).first().value("HomeAddress1").toString(),
             QStringLiteral("New Street 1"));
}

void tst_frmPatientInfo::lockIsReportedWithinTwoSeconds()
{
    addMembers({SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2")});
    frmPatientInfo &w = openWindow();
    showTab(1);
    fillNewMember();
    // The Add Member tab is filled and answered once, ahead of the loop, so "Save All Info" needs
    // no further input.
    answerUpTo50([](int) { return 1; });
    showTab(2);
    // Each command that reaches the file while another program holds it.
    const QList<QPair<QString, std::function<void()>>> commands = {
        {"Save Now",
         [&] {
             type(26, "New Street 1");
             click("cmdSaveChanges");
         }},
        {"arrow", [&] { clickData("Data1", "MoveNext"); }},
        {"Delete",
         [&] {
             m_dialogs->answers.enqueue(MessageAnswer::Yes);
             click("cmdDelete");
         }},
        {"Search",
         [&] {
             m_dialogs->inputAnswers.enqueue(QStringLiteral("Stone"));
             click("cmdSearch");
         }},
        {"Save All Info", [&] { click("cmdSaveAll"); }},
    };
    for (const auto &[name, command] : commands) {
        m_dialogs->clearShown();
        // Each command gets its own connection, added and removed around it.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(m_home->databasePath());
        QVERIFY(other.open());
        {
            QSqlQuery lock(other);
            QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
            QElapsedTimer elapsed;
            elapsed.start();
            command();
            // Measured before ROLLBACK, so the time counts only the command's waiting while the
            // file is locked.
            const qint64 waited = elapsed.elapsed();
            QVERIFY(lock.exec("ROLLBACK"));
            QVERIFY2(waited < 2000, qPrintable(QStringLiteral("%1: %2 ms").arg(name).arg(waited)));
        }
        other.close();
        // Dropping the last handle lets removeDatabase remove the connection without a warning.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-program");
        QVERIFY2(!m_dialogs->boxes.isEmpty(), qPrintable(name));
        QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
        QVERIFY2(lastMessage().contains("Another program is using the file"), qPrintable(lastMessage()));
        // Drop what a failed command left (edits, an unused answer), so the
        // next one starts clean.
        m_dialogs->answers.clear();
        // Refresh(false) discards what a failed command left on screen.
        w.Data1()->Refresh(false);
    }
}

void tst_frmPatientInfo::setUpLockedAtStartIsDoneByTheNextOperation()
{
    const QString path = m_home->databasePath();
    // Two members are written with AnotherToolsTable, so the window finds work to do on them at
    // start.
    AnotherToolsTable(path, {SampleMember("Anna", "Berg", "1", "F"), SampleMember("Otto", "Stone", "2", "M")});
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery lock(other);
        QVERIFY(lock.exec("BEGIN EXCLUSIVE"));
        // Start runs while the file is locked and shows the lock message once.
        openWindow();
        QVERIFY(lock.exec("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase("other-program");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.last().icon, MessageIcon::Critical);
    QVERIFY2(lastMessage().contains("Another program is using the file"), qPrintable(lastMessage()));

    // The file is free now: browsing, searching and matching work at once.
    m_dialogs->clearShown();
    // The window opened inside the block is still m_window.
    frmPatientInfo &w = *m_window;
    showTab(EditTab);
    // The first operation after the lock ends does the set-up and shows no box.
    clickData("Data1", "MoveNext");
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(lastMessage()));
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
    // Lower case "stone" finds Otto Stone.
    m_dialogs->inputAnswers.enqueue(QStringLiteral("stone"));
    click("cmdSearch");
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(lastMessage()));
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
    showTab(0);
    m_dialogs->inputAnswers.enqueue(QStringLiteral("Stone"));
    click("cmdMatchSearch");
    // Find Matches for Otto lists Anna first in lstMatches(0).
    click("cmdMatch");
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(lastMessage()));
    QCOMPARE(w.findChild<QListWidget *>("lstMatches(0)")->item(0)->text(), QStringLiteral("Anna"));
}

void tst_frmPatientInfo::firstStartOnAnotherToolsTableShowsProgress()
{
    // A progress window stands while the table is set up, and moves.
    class ProgressWatch : public QObject {
    public:
        int shown = 0;
        QStringList names;
        QStringList labels;
        QList<int> values;
        // Counts each time a QProgressDialog is shown and records its name and label. It also
        // records its value at every paint.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (auto *progress = qobject_cast<QProgressDialog *>(watched)) {
                if (event->type() == QEvent::Show) {
                    ++shown;
                    names.append(progress->objectName());
                    labels.append(progress->labelText());
                }
                if (event->type() == QEvent::Paint)
                    values.append(progress->value());
            }
            // Returns false so every event still reaches its widget.
            return false;
        }
    } watch;
    // 30000 rows, enough for the set-up to take several steps.
    AnotherToolsTable(m_home->databasePath(), 30000);
    // A filter on the application sees the events of every object, including a dialog made and
    // destroyed during Start.
    qApp->installEventFilter(&watch);
    frmPatientInfo &w = openWindow();
    qApp->removeEventFilter(&watch);
    QVERIFY(m_dialogs->boxes.isEmpty());
    QCOMPARE(watch.shown, 1);
    QCOMPARE(watch.names, QStringList{"frmPreparing"});
    QVERIFY(watch.labels.first().startsWith("Preparing the member database"));
    // More than three paints, in non-decreasing order: the bar was drawn while it moved forward.
    QVERIFY2(watch.values.size() > 3, qPrintable(QString::number(watch.values.size())));
    QVERIFY2(std::is_sorted(watch.values.begin(), watch.values.end()), qPrintable(QDebug::toString(watch.values)));
    // The progress window no longer exists once the start is over.
    QVERIFY(w.findChildren<QProgressDialog *>().isEmpty());
    // The first row written by AnotherToolsTable is shown in box 29.
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("First0"));

    // Set up once: the next start shows no progress window.
    m_window.reset();
    qApp->installEventFilter(&watch);
    openWindow();
    qApp->removeEventFilter(&watch);
    // The count stays at 1: the second start on the same file shows no progress window.
    QCOMPARE(watch.shown, 1);
}

void tst_frmPatientInfo::windowKeepsItsSize()
{
    frmPatientInfo &w = openWindow();
    const QSize size = w.size();
    auto *tabs = w.findChild<QTabWidget *>("SSTab1");
    // The tabs end above the bottom of the central widget, so none is cut off.
    QVERIFY(tabs->geometry().bottom() < w.centralWidget()->height());
    // A minimum and a maximum equal to the size make the window fixed.
    QCOMPARE(w.minimumSize(), size);
    QCOMPARE(w.maximumSize(), size);
    w.resize(size * 2);
    // Asking for double the size leaves it as it was.
    QCOMPARE(w.size(), size);
}

void tst_frmPatientInfo::arrowsAreEasyToHit()
{
    addMembers({SampleMember("Anna", "Berg", "1"), SampleMember("Otto", "Stone", "2")});
    frmPatientInfo &w = openWindow();
    // Each view on its own tab ("Match", then "Delete, Update, Search").
    for (const auto &[tab, view] : {std::pair{0, w.Data2()}, std::pair{EditTab, w.Data1()}}) {
        showTab(tab);
        for (const char *arrow : {"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"}) {
            auto *button = view->findChild<QToolButton *>(arrow);
            // At least 28 pixels wide, and wholly inside the view.
            QVERIFY2(button->width() >= 28, arrow);
            QVERIFY2(view->rect().contains(button->geometry()), arrow);
        }
    }
    // A click near the arrow's far edge still moves.
    auto *next = w.Data1()->findChild<QToolButton *>("MoveNext");
    // Three pixels in from the right edge of MoveNext still moves from Anna to Otto.
    QTest::mouseClick(next, Qt::LeftButton, {}, QPoint(next->width() - 3, next->height() / 2));
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
}

void tst_frmPatientInfo::practiceModeIsMarked_data()
{
    QTest::addColumn<bool>("practice");
    QTest::newRow("practice database") << true;
    QTest::newRow("real members") << false;
}

void tst_frmPatientInfo::practiceModeIsMarked()
{
    QFETCH(bool, practice);
    frmPatientInfo &w = openWindow(practice);
    // The title is the same in both modes; only the banner marks practice.
    QCOMPARE(w.windowTitle(), QStringLiteral("Pairwell 1.0"));
    auto *banner = w.findChild<QLabel *>("lblPractice");
    QVERIFY(banner);
    // The banner exists in both modes and is visible only in practice mode.
    QCOMPARE(banner->isVisible(), practice);
    if (!practice)
        return;
    QCOMPARE(banner->text(), QStringLiteral("Practice database: made-up members"));
    // Above the tabs, its full width, and the tabs still fit in the window.
    auto *tabs = w.findChild<QTabWidget *>("SSTab1");
    // Both rectangles are mapped into window coordinates, so they can be compared though banner
    // and tabs have different parents.
    const QRect bannerArea(banner->mapTo(&w, QPoint(0, 0)), banner->size());
    const QRect tabsArea(tabs->mapTo(&w, QPoint(0, 0)), tabs->size());
    // The banner ends above the tabs, is at least 16 pixels high, and the tabs still lie inside
    // the window.
    QVERIFY(bannerArea.bottom() < tabsArea.top());
    QVERIFY(bannerArea.height() >= 16);
    QVERIFY(w.rect().contains(tabsArea));
}

void tst_frmPatientInfo::aboutBoxClosesOnPanelClick()
{
    frmPatientInfo &w = openWindow();
    QStringList texts;
    bool clicked = false;
    // trigger runs the About box modally. This timer fires inside that modal loop, reads the
    // labels and clicks the panel named SSPanel1.
    QTimer::singleShot(0, this, [&] {
        auto *about = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!about)
            return;
        for (QLabel *label : about->findChildren<QLabel *>())
            texts.append(label->text());
        QTest::mouseClick(about->findChild<QWidget *>("SSPanel1"), Qt::LeftButton);
        clicked = true;
    });
    // Returns only after the About box has closed.
    w.findChild<QAction *>("mnuAbout")->trigger();
    QVERIFY(clicked);
    QVERIFY(texts.contains(QStringLiteral("Pairwell 1.0")));
    QVERIFY(texts.contains(QStringLiteral("for Windows '95")));
    // No modal box is left after the panel click.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    // The second time the box is closed through its button named SSCommand1.
    QTimer::singleShot(0, this, [&] {
        if (auto *about = QApplication::activeModalWidget())
            QTest::mouseClick(about->findChild<QPushButton *>("SSCommand1"), Qt::LeftButton);
    });
    w.findChild<QAction *>("mnuAbout")->trigger();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void tst_frmPatientInfo::helpContents()
{
    frmPatientInfo &w = openWindow();
    // The help file is written after the window has opened, so Contents has to find it at the
    // moment it is triggered.
    QFile help(QDir(m_home->path()).filePath("pairwell.html"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write("<html><body><h1>Pairwell help</h1><p>Adding a member</p></body></html>");
    help.close();
    w.findChild<QAction *>("mnuContents")->trigger();
    // HelpWindow::current gives the help window just opened.
    platform::HelpWindow *window = platform::HelpWindow::current();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->shownFile(), QFileInfo(help).absoluteFilePath());
    QVERIFY(m_dialogs->boxes.isEmpty());
    // Help opens maximised, active, and with the focus in its browser.
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY(window->isActiveWindow());
    QCOMPARE(window->focusWidget(), static_cast<QWidget *>(window->browser()));

    // Help belongs to the main window: closing the main window closes it
    // too, so the program ends instead of living on in the help window.
    QPointer<platform::HelpWindow> open = window;
    QVERIFY(w.close());
    QVERIFY(!open || !open->isVisible());
    // No top-level window stays visible after the main one closes.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
    // QTRY_VERIFY waits for the deferred deletion of the help window to happen.
    QTRY_VERIFY(!open);
}

void tst_frmPatientInfo::controlTableMistakesStopTheStart_data()
{
    // The name of the mistake passed to the child, and parts its output must contain.
    QTest::addColumn<QString>("mistake");
    QTest::addColumn<QStringList>("said");
    // Controls that only a rarely taken branch works with.
    for (const char *name : {"cmdMatchNext", "Text1(31)", "SpinButton3", "optMatchUp(2)", "Label1(26)"})
        QTest::newRow(name) << QStringLiteral("without %1").arg(name)
                            << QStringList{QStringLiteral("\"%1\"").arg(name), "has no control"};
    // Text3 made as a label where a QLineEdit is expected; the output must name the control and
    // both types.
    QTest::newRow("wrong kind") << "Text3 as a label" << QStringList{"\"Text3\"", "QLabel", "QLineEdit"};
}

// The window's controls are looked up while it is built: a table that lacks
// one, or makes one of another kind, stops the program there.
void tst_frmPatientInfo::controlTableMistakesStopTheStart()
{
    QFETCH(QString, mistake);
    QFETCH(QStringList, said);
    // fatal_case::run starts the child with the mistake and returns whether it died and what it
    // printed.
    const fatal_case::Outcome outcome = fatal_case::run(mistake);
    QVERIFY2(outcome.died, qPrintable(outcome.output));
    // Each expected part is looked for on its own, so their order in the output does not matter.
    for (const QString &part : said)
        QVERIFY2(outcome.output.contains(part), qPrintable(part + " not in: " + outcome.output));
}

namespace {

// The child of controlTableMistakesStopTheStart: builds the window's control
// table with the mistake made, then looks its controls up.
int buildWithMistake(const QString &mistake)
{
    // A bare widget named like the window takes the controls, so no frmPatientInfo is built.
    QWidget clientArea;
    clientArea.setObjectName(QStringLiteral("frmPatientInfo"));
    platform::WindowBuilder builder(&clientArea, PairwellControlFactory());
    // Each row is a copy, so changing its kind leaves patientInfoControls itself unchanged.
    for (platform::ControlRow row : patientInfoControls) {
        // Drops the one row whose name follows "without ".
        if (mistake == QStringLiteral("without ") + row.objectName())
            continue;
        if (mistake == "Text3 as a label" && row.objectName() == "Text3")
            row.kind = platform::ControlKind::Label;
        builder.add(row);
    }
    // PatientInfoControls looks every control up in its constructor; reaching the return means the
    // mistake did not stop the program.
    const PatientInfoControls controls(builder);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // At 96 dots per inch a pixel is 15 twips, so the 150 twips above the middle in
    // startsOnNewEmptyDatabase come to 10 pixels.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // A non-empty name means this process should only make the mistake and stop, without running
    // the tests.
    const QString mistake = fatal_case::requested(argc, argv);
    if (!mistake.isEmpty())
        return buildWithMistake(mistake);
    tst_frmPatientInfo test;
    // Lets QFINDTESTDATA find files relative to this source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_frmpatientinfo.moc"

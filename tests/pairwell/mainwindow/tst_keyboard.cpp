// Pairwell's main window worked with the keyboard alone: every test here
// drives the window with key presses only, as staff who do data entry
// without a mouse (or cannot use one) work.

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "pairwell/support/PairwellTestSupport.h"
#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using platform::RecordingDialogs;

// Drives the patient window with simulated key presses only and checks where the focus lands and
// what the window holds afterwards. init gives each test a fresh temporary program folder and a
// dialog recorder. A test then calls openWindow, moves with press and tabTo, and reads message
// boxes through lastMessage; cleanup drops the window before the recorder and the folder. press
// always sends to the widget that has the focus, so each step depends on where the step before
// left it. The match and edit tests fill the member store before opening the window, and the first
// member they added is the one shown when the tab opens.
class tst_Keyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tabsOpenWithAltAndALetter();
    void answersAreChosenWithTabArrowsAndSpace();
    void questionsLeftUnansweredStoreNoAnswer();
    void matchTabIsWorkedInScreenOrder();
    void editTabBrowsesWithArrowsAndPageKeys();
    void upAndDownStepAnAge_data();
    void upAndDownStepAnAge();

private:
    frmPatientInfo &openWindow();
    QWidget *focus() const { return QApplication::focusWidget(); }
    // Returns an empty name when no widget has the focus, so a focus comparison fails instead of
    // dereferencing null.
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Tabs (or Shift+Tabs) until `name` has the focus; fails after `limit`.
    void tabTo(const QString &name, bool backwards = false, int limit = 60);
    QString lastMessage() const { return m_dialogs->boxes.isEmpty() ? QString() : m_dialogs->boxes.last().text; }

    std::unique_ptr<TemporaryProgramFolder> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<frmPatientInfo> m_window;
};

void tst_Keyboard::init()
{
    // A new folder for each test keeps the members and results.txt of one test out of the next.
    m_home = std::make_unique<TemporaryProgramFolder>();
    m_dialogs = std::make_unique<RecordingDialogs>();
}

void tst_Keyboard::cleanup()
{
    // Reset in the reverse order of creation, so the window is gone before the dialog recorder and
    // the folder it was working with.
    m_window.reset();
    m_dialogs.reset();
    m_home.reset();
}

frmPatientInfo &tst_Keyboard::openWindow()
{
    // Replaces any window an earlier step opened; Start runs before the window is shown.
    m_window = std::make_unique<frmPatientInfo>();
    m_window->Start();
    m_window->show();
    m_window->activateWindow();
    // Key clicks go to the focus widget, which needs an active window; a timeout only warns, and
    // shows up later as failing focus comparisons.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qWarning("window not active");
    return *m_window;
}

void tst_Keyboard::press(int key, Qt::KeyboardModifiers modifiers)
{
    // With no focus widget, as with the Alt shortcuts right after opening, the key goes to the
    // window itself.
    QWidget *target = focus() ? focus() : m_window.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void tst_Keyboard::tabTo(const QString &name, bool backwards, int limit)
{
    // Stops as soon as `name` has the focus, so no key is sent when it already has it; going
    // backwards sends Key_Backtab with Shift, which is how Qt reports Shift+Tab.
    for (int i = 0; i < limit && focusName() != name; ++i)
        press(backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    // Reports the widget reached instead when `limit` presses did not get there.
    QCOMPARE(focusName(), name);
}

void tst_Keyboard::tabsOpenWithAltAndALetter()
{
    frmPatientInfo &w = openWindow();
    auto *tabs = w.findChild<QTabWidget *>("SSTab1");
    // Each pair is a letter and the tab index it must open: A, D, Q and M give 1, 2, 3 and 0, and
    // the last D shows a letter works again after another tab was chosen.
    const QList<QPair<int, int>> keys = {
        {Qt::Key_A, 1}, {Qt::Key_D, 2}, {Qt::Key_Q, 3}, {Qt::Key_M, 0}, {Qt::Key_D, 2}};
    for (const auto &[key, tab] : keys) {
        press(key, Qt::AltModifier);
        QCOMPARE(tabs->currentIndex(), tab);
    }
    // The menus keep their letters.
    press(Qt::Key_H, Qt::AltModifier);
    auto *help = w.menuBar()->findChild<QMenu *>("mnuHelp");
    // QTRY_VERIFY waits because the menu pops up through the event loop; the tab must still be 2,
    // so H is not taken as a tab letter.
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(tabs->currentIndex(), 2);
    press(Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
}

void tst_Keyboard::answersAreChosenWithTabArrowsAndSpace()
{
    frmPatientInfo &w = openWindow();
    press(Qt::Key_A, Qt::AltModifier);
    // Box 15 is the maximum age box of the add-member tab; its name is kept so the focus can be
    // compared with it later.
    const QString maxAge = w.Text1(15)->objectName();
    // A known value, checked again after Shift+Tab passes through the box, to show moving through
    // it leaves it unchanged.
    w.Text1(15)->setText(QStringLiteral("35"));

    // Tab goes from the age range to the first option (none is chosen yet)
    // and on to the buttons: the options are one stop.
    tabTo(maxAge);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(0)"));
    press(Qt::Key_Space);
    QVERIFY(w.optAnswer(0)->isChecked());
    // Down moves the focus and the check together, so four presses from option 0 land on and
    // choose option 4.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(4)"));
    QVERIFY(w.optAnswer(4)->isChecked()); // "Answer 5"
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("cmdNextQuestion")); // "Previous Question" is off on question 1
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(4)")); // back on the chosen option
    // Moves the focus on to "Next Question", where each Space below moves one question on.
    press(Qt::Key_Tab);

    // On to question 13, a True/False question.
    for (int i = 0; i < 12; ++i)
        press(Qt::Key_Space);
    // Twelve presses from question 1 reach 13; the checks at the end expect "4" for each of
    // questions 1 to 12, so option 4 stays chosen from question to question until a question lacks
    // it.
    QCOMPARE(w.CurrentQuestion(), 13);
    QVERIFY(w.optAnswer(4)->isHidden());
    for (int i = 0; i <= 4; ++i)
        QVERIFY2(!w.optAnswer(i)->isChecked(), qPrintable(QString::number(i))); // "Answer 5" is no answer here

    // Shift+Tab reaches the two options shown, not the age box beyond.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("cmdPreviousQuestion"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(0)"));
    QCOMPARE(w.optAnswer(0)->text(), QStringLiteral("True"));
    press(Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(1)"));
    press(Qt::Key_Space);
    QVERIFY(w.optAnswer(1)->isChecked()); // "False"
    press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(focusName(), maxAge);
    QCOMPARE(w.Text1(15)->text(), QStringLiteral("35"));
    // Tab from the age box comes back to the checked option 1, not to option 0: the group's one
    // stop is its checked button.
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("optAnswer(1)"));
    tabTo(QStringLiteral("cmdNextQuestion"));
    press(Qt::Key_Space);

    QCOMPARE(w.CurrentQuestion(), 14);
    // Answers are indexed from 1 and stored as the index of the chosen option: optAnswer(4) gives
    // "4" and optAnswer(1), "False", gives "1".
    for (int question = 1; question <= 12; ++question)
        QCOMPARE(w.EnteredAnswers().at(question), QStringLiteral("4"));
    QCOMPARE(w.EnteredAnswers().at(13), QStringLiteral("1"));
}

void tst_Keyboard::questionsLeftUnansweredStoreNoAnswer()
{
    frmPatientInfo &w = openWindow();
    press(Qt::Key_A, Qt::AltModifier);
    tabTo(QStringLiteral("cmdNextQuestion"));
    // Twenty presses from question 1 reach question 21 without any option ever being chosen.
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_Space);
    QCOMPARE(w.CurrentQuestion(), 21);
    for (int question = 1; question <= QuestionCount; ++question)
        QVERIFY2(w.EnteredAnswers().at(question).isEmpty(), qPrintable(QString::number(question)));
}

void tst_Keyboard::matchTabIsWorkedInScreenOrder()
{
    MemberStore store(m_home->databasePath());
    // Both Moor members are added after Eva, so a search for Moor lands first on Max and then,
    // with Next, on Ida.
    QVERIFY(store.AddMember(SampleMember("Eva", "Ek", "2", "F"), SameAnswers(0)));
    QVERIFY(store.AddMember(SampleMember("Max", "Moor", "1", "M"), SameAnswers(0)));
    QVERIFY(store.AddMember(SampleMember("Ida", "Moor", "3", "F"), SameAnswers(1)));
    frmPatientInfo &w = openWindow();
    press(Qt::Key_M, Qt::AltModifier);
    auto *firstName = w.findChild<QLineEdit *>("txtFirstName");
    QCOMPARE(firstName->text(), QStringLiteral("Eva"));

    // Tab from the tab bar visits every control a user clicks, in the
    // order they stand on the screen.
    auto *tabBar = w.findChild<QTabWidget *>("SSTab1")->tabBar();
    // The tab bar is the starting point, so the seven Tab presses below cover the tab's controls
    // from its first one.
    tabBar->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Tab);
        visited.append(focusName());
    }
    QCOMPARE(visited, (QStringList{"MoveFirst", "MovePrevious", "MoveNext", "MoveLast", "cmdMatchSearch",
                                   "optMatchUp(0)", "cmdMatch"}));

    // The arrows work with Space and Enter, Page Down and Page Up step too.
    tabTo(QStringLiteral("MoveNext"), true);
    // Space and Return both press the focused arrow: Eva goes to Max, then Max to Ida, with the
    // focus staying on MoveNext.
    press(Qt::Key_Space);
    QCOMPARE(firstName->text(), QStringLiteral("Max"));
    press(Qt::Key_Return);
    QCOMPARE(firstName->text(), QStringLiteral("Ida"));
    press(Qt::Key_PageUp);
    QCOMPARE(firstName->text(), QStringLiteral("Max"));
    press(Qt::Key_PageDown);
    QCOMPARE(firstName->text(), QStringLiteral("Ida"));

    // Search and Next, then the output, then Find Matches.
    tabTo(QStringLiteral("cmdMatchSearch"));
    // Queued before the press, because the search asks for the last name while the press is being
    // handled.
    m_dialogs->inputAnswers.enqueue(QStringLiteral("Moor"));
    press(Qt::Key_Space);
    QCOMPARE(firstName->text(), QStringLiteral("Max"));
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("cmdMatchNext"));
    press(Qt::Key_Space);
    QCOMPARE(firstName->text(), QStringLiteral("Ida"));
    tabTo(QStringLiteral("MovePrevious"), true);
    press(Qt::Key_Space);
    QCOMPARE(firstName->text(), QStringLiteral("Max"));
    tabTo(QStringLiteral("optMatchUp(0)"));
    press(Qt::Key_Down);
    QVERIFY(w.findChild<QRadioButton *>("optMatchUp(1)")->isChecked()); // "To File"
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), QStringLiteral("cmdMatch"));
    // Drops the boxes shown so far, so lastMessage can only come from Find Matches.
    m_dialogs->clearShown();
    press(Qt::Key_Space);
    QVERIFY2(lastMessage().startsWith("Results successfully written to "), qPrintable(lastMessage()));
    QFile results(QDir(m_home->path()).filePath("results.txt"));
    QVERIFY(results.open(QIODevice::ReadOnly));
    QVERIFY(results.readAll().contains("Eva"));
}

void tst_Keyboard::editTabBrowsesWithArrowsAndPageKeys()
{
    MemberStore store(m_home->databasePath());
    // Each member's phone number is its first name, so each of the three records differs.
    for (const char *name : {"Anna", "Otto", "Ida"})
        QVERIFY(store.AddMember(SampleMember(name, "Berg", name), SameAnswers(0)));
    frmPatientInfo &w = openWindow();
    press(Qt::Key_D, Qt::AltModifier);
    // Box 29 shows the member's first name; Anna, added first, is shown when the tab opens.
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));

    // From the last box of the member, Tab goes on to the view's arrows
    // and the buttons beside them.
    tabTo(w.Text1(31)->objectName());
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Tab);
        visited.append(focusName());
    }
    QCOMPARE(visited, (QStringList{"MoveFirst", "MovePrevious", "MoveNext", "MoveLast", "cmdSaveChanges", "cmdDelete",
                                   "cmdSearch"}));
    tabTo(QStringLiteral("MoveLast"), true);
    press(Qt::Key_Enter);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Ida"));
    tabTo(QStringLiteral("MoveFirst"), true);
    press(Qt::Key_Space);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));

    // Page Down in a box moves on, and asks first about edits, as the arrows do.
    tabTo(w.Text1(19)->objectName(), true);
    press(Qt::Key_PageDown);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
    // End then 9 appends a digit, leaving an unsaved edit in box 19 before the next Page Down.
    press(Qt::Key_End);
    press(Qt::Key_9);
    // The answer is queued before the press that brings up the unsaved-changes prompt; Cancel
    // keeps Otto shown.
    m_dialogs->answers.enqueue(platform::MessageAnswer::Cancel);
    press(Qt::Key_PageDown);
    QVERIFY(lastMessage().contains("have not been saved"));
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Otto"));
    // No lets the move go on without saving, so Page Up reaches Anna.
    m_dialogs->answers.enqueue(platform::MessageAnswer::No);
    press(Qt::Key_PageUp);
    QCOMPARE(w.Text1(29)->text(), QStringLiteral("Anna"));
}

void tst_Keyboard::upAndDownStepAnAge_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stepped");
    // Each row is a box, its starting text, the key and the text expected after it; boxes 15 and
    // 16 are on the add-member tab, 30 and 31 on the edit tab.
    QTest::newRow("minimum age, add member, up") << 16 << "25" << int(Qt::Key_Up) << "26";
    QTest::newRow("maximum age, add member, down") << 15 << "35" << int(Qt::Key_Down) << "34";
    // An empty box stepped up starts at 1, while 0 stepped down stays at 0, as the rows below
    // expect.
    QTest::newRow("minimum age, edit tab, empty, up") << 30 << "" << int(Qt::Key_Up) << "1";
    QTest::newRow("maximum age, edit tab, 0, down") << 31 << "0" << int(Qt::Key_Down) << "0";
    // The step is one whole year and the fraction is kept: 25.5 up gives 26.5.
    QTest::newRow("a fraction steps whole") << 16 << "25.5" << int(Qt::Key_Up) << "26.5";
}

void tst_Keyboard::upAndDownStepAnAge()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, stepped);
    frmPatientInfo &w = openWindow();
    // Boxes from 30 on are on the edit tab, opened with Alt+D; the others are on the tab Alt+A
    // opens.
    press(box >= 30 ? Qt::Key_D : Qt::Key_A, Qt::AltModifier);
    QLineEdit *edit = w.Text1(box);
    edit->setText(text);
    tabTo(edit->objectName());
    press(key);
    QCOMPARE(edit->text(), stepped);
    // The step must leave the focus in the box that was stepped.
    QCOMPARE(focus(), edit);
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"

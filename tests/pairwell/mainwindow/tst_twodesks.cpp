// Two Pairwell windows (two desks) on the same member database, on both
// engines: the database is chosen as `pairwell --database` chooses it
// (PAIRWELL_DATABASE).

#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/support/TestDatabase.h"
#include "platform/Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using platform::RecordingDialogs;

namespace {

// Index of the tab each Desk's window is switched to.
constexpr int EditTab = 2;
// Indexes passed to frmPatientInfo::Text1 to reach the boxes the test types into and reads.
constexpr int EditWorkPhone = 19;
constexpr int EditFirstName = 29;

// One workstation: its own started and shown window, switched to tab EditTab and driven by real
// clicks and keys.
class Desk {
public:
    Desk()
    {
        m_window.Start();
        m_window.show();
        auto *tabs = m_window.findChild<QTabWidget *>("SSTab1");
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(EditTab).center());
    }
    void type(int box, const QString &text)
    {
        QLineEdit *edit = m_window.Text1(box);
        // selectAll followed by Delete empties the box, so the typed text replaces the old value
        // instead of joining it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    void click(const char *name) { QTest::mouseClick(m_window.findChild<QPushButton *>(name), Qt::LeftButton); }
    frmPatientInfo &window() { return m_window; }

private:
    frmPatientInfo m_window;
};

// Sets PAIRWELL_DATABASE while it lives.
class ChosenDatabase {
public:
    explicit ChosenDatabase(const QString &location) { qputenv("PAIRWELL_DATABASE", location.toLocal8Bit()); }
    ~ChosenDatabase() { qunsetenv("PAIRWELL_DATABASE"); }
};

} // namespace

class tst_TwoDesks : public QObject {
    Q_OBJECT
private slots:
    void editOfAMemberTheOtherDeskChangedIsNotSaved_data() { addEngineRows(); }
    void editOfAMemberTheOtherDeskChangedIsNotSaved();
};

void tst_TwoDesks::editOfAMemberTheOtherDeskChangedIsNotSaved()
{
    QFETCH(Engine, engine);
    TestDatabase db(engine);
    // Created before either Desk, so both windows start with the variable already pointing at the
    // test database.
    ChosenDatabase chosen(db.location());
    // Captures the boxes of both windows and lives for the whole test.
    RecordingDialogs dialogs;
    QVERIFY(MemberStore(db.location()).AddMember(SampleMember("Otto", "Lind", "555-2"), SameAnswers(0)));
    Desk one;
    Desk two;
    // Both desks load Otto before either one saves; 555-0100 is the work phone his sample record
    // is stored with.
    QCOMPARE(two.window().Text1(EditWorkPhone)->text(), QStringLiteral("555-0100"));

    one.type(EditWorkPhone, "555-1111");
    one.click("cmdSaveChanges");
    QCOMPARE(dialogs.boxes.last().text, QStringLiteral("Changes successfully saved."));
    two.type(EditWorkPhone, "555-2222");
    // Desk two still holds the row as it was before desk one saved, so its save is refused and
    // desk one's phone stays in the table.
    two.click("cmdSaveChanges");
    QCOMPARE(dialogs.boxes.last().title, QStringLiteral("Changes not saved"));
    QCOMPARE(MemberStore(db.location()).FindMember("Otto", "Lind", "555-2")->FirstName, QStringLiteral("Otto"));
    QVERIFY(db.value("SELECT WorkPhone FROM People").toString() == QStringLiteral("555-1111"));

    // A member the first desk adds is found by the second desk's search.
    QVERIFY(MemberStore(db.location()).AddMember(SampleMember("Anna", "Öberg", "555-3", "F"), SameAnswers(1)));
    // Desk two's refused edit is still pending, so the search first asks whether to keep it;
    // answering No drops it.
    dialogs.answers.enqueue(platform::MessageAnswer::No); // drop the unsaved edit
    // Upper-case search text still finds "Öberg", non-ASCII letter included.
    dialogs.inputAnswers.enqueue(QStringLiteral("ÖBERG"));
    two.click("cmdSearch");
    QCOMPARE(two.window().Text1(EditFirstName)->text(), QStringLiteral("Anna"));
}

QTEST_MAIN(tst_TwoDesks)
#include "tst_twodesks.moc"

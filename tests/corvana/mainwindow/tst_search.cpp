/*
 * Drives the main window's search from F5 and the toolbar, answers the modal search window from a
 * polling timer, then checks which names the list leaves selected and what the session keeps as
 * the last search. The answer must be set up before the key press, because the press only returns
 * once the modal window has closed; the poller writes what the window showed into a shared
 * SearchSeen, which the test reads afterwards. Data rows cover name-only and global searches, case
 * folding, closing without OK and the write-back of an edited contact. Other slots test
 * ContainedTextMatcher and namesInSearchResult directly, including against plain containment on
 * random words.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/records/CaseFolding.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/NameSearch.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QtTest>

using platform::MessageAnswer;
using platform::RecordingDialogs;

namespace {

// OkButton and EnterKey confirm the search; CancelButton and EscapeKey dismiss it, and
// closingWithoutOk checks that the list then stays as it was.
enum class Closing { OkButton, EnterKey, CancelButton, EscapeKey };

// What the user does in the search window, and what the window showed when
// it opened.
struct SearchAnswer {
    QString text;
    // The poller clicks the Global box only when its state differs from this value, so the outcome
    // does not depend on how the window opened.
    bool global = true;
    Closing closing = Closing::OkButton;
};
struct SearchSeen {
    // Set only once the poller has found the window; it stays false if the window never appeared.
    bool shown = false;
    QString textAtOpen;
    bool globalAtOpen = false;
    bool textHadFocus = false;
};

// Answers the search window as soon as it is shown modally.
void whenSearchShows(SearchAnswer answer, std::shared_ptr<SearchSeen> seen, std::function<void(QDialog *)> inspect = {})
{
    // The poll function lives behind a shared_ptr so that the lambda, which captures that pointer,
    // can queue copies of itself on the timer.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        // The search window runs its own modal loop, so this poll runs inside that loop while the
        // F5 press is still being handled.
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Any other modal window is left alone. Until the visible frmSearch appears, the poll
        // queues itself again every 10 ms, with no limit on the number of tries.
        if (!dialog || dialog->objectName() != QLatin1String("frmSearch") || !dialog->isVisible()) {
            QTimer::singleShot(10, *poll);
            return;
        }
        *poll = nullptr;
        auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        auto *global = dialog->findChild<QCheckBox *>(QStringLiteral("chkGlobal"));
        seen->shown = true;
        // The snapshot is taken before any typing, so textAtOpen and globalAtOpen describe the
        // window exactly as it opened.
        seen->textAtOpen = text->text();
        seen->globalAtOpen = global->isChecked();
        seen->textHadFocus = dialog->focusWidget() == text;
        // The inspection runs before any input, so layout checks see the untouched window.
        if (inspect)
            inspect(dialog);
        // The keys are typed after whatever the field held at open, which searchWindowLayout
        // checks is empty.
        QTest::keyClicks(text, answer.text);
        // A click toggles the box, so it is clicked only when its state differs from the answer.
        if (global->isChecked() != answer.global)
            QTest::mouseClick(global, Qt::LeftButton);
        switch (answer.closing) {
        case Closing::OkButton:
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            break;
        case Closing::EnterKey:
            // Return in the line edit reaches the default button, which searchWindowLayout checks
            // is cmdOK.
            QTest::keyClick(text, Qt::Key_Return);
            break;
        case Closing::CancelButton:
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            break;
        case Closing::EscapeKey:
            QTest::keyClick(text, Qt::Key_Escape);
            break;
        }
    };
    // With zero delay, the first poll runs as soon as an event loop spins, which here is the modal
    // loop that the key press starts.
    QTimer::singleShot(0, *poll);
}

// The naive rule the selection follows: the upper-cased entry contains the
// upper-cased text.
bool containsIgnoringCase(const QString &entry, const QString &text)
{
    // This uses the same folding helpers as the product, so the random comparison tests only how
    // the matcher combines many texts, not how case is folded.
    return indexOfFolded(entry, foldedText(text)) >= 0;
}

} // namespace

// Searching from the real window: the search window, and the selection of
// the name list it leaves behind.
class tst_Search : public MainWindowTest {
    Q_OBJECT

    void start(const QStringList &lines)
    {
        // The window is opened on a fresh friends.crv written to the fixture's folder.
        window = startOn(folder->writeRolodex(QStringLiteral("friends.crv"), lines));
    }
    // Opens the search with F5 (or the toolbar's Search button) and answers it.
    std::shared_ptr<SearchSeen> search(SearchAnswer answer, bool fromToolbar = false)
    {
        // A fresh SearchSeen for each search, so a window that never shows leaves shown false
        // rather than a stale true.
        auto seen = std::make_shared<SearchSeen>();
        whenSearchShows(std::move(answer), seen);
        if (fromToolbar)
            QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(4)"), Qt::LeftButton);
        else
            pressKey(window.get(), Qt::Key_F5);
        // Only a warning, so each slot checks the outcome itself; searchWindowLayout verifies
        // shown with QVERIFY.
        if (!seen->shown)
            qWarning("the search window was not shown");
        // The offscreen platform does not hand activation back to the main
        // window when a modal window closes, as a desktop does.
        window->activateWindow();
        // Waiting for activation lets the next key press or click of the test reach the main
        // window.
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("main window not active");
        return seen;
    }
    // The current entry, which selection changes do not move, as searchSelects' neighbour
    // searchLeavesPanelAndCurrentEntry shows.
    QString currentEntry() const { return window->nameList()->entry(window->nameList()->currentIndex()); }

private slots:
    // Cancels an empty search and does every layout check inside the inspection callback, while
    // the window is still open.
    void searchWindowLayout()
    {
        start({record({"Ann"})});
        QRect screen;
        auto seen = std::make_shared<SearchSeen>();
        whenSearchShows({QString(), true, Closing::CancelButton}, seen, [&](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Search"));
            // Sizes and positions are given in twips and converted by platform::twipsRect, so the
            // comparison holds at any pixel density.
            QCOMPARE(dialog->size(), platform::twipsRect(0, 0, 4515, 1410).size());
            // An equal minimum and maximum size means the window cannot be resized.
            QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
            QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            screen = dialog->screen()->geometry();
            const QPoint centre = dialog->frameGeometry().center();
            // The two-pixel tolerance absorbs rounding when the window is centred on the screen.
            QVERIFY(qAbs(centre.x() - screen.center().x()) <= 2);
            QVERIFY(qAbs(centre.y() - screen.center().y()) <= 2);
            const struct {
                const char *name;
                const char *container;
                QRect twips;
                const char *caption;
            } expected[] = {
                {"Frame1", "frmSearch", {120, 150, 3225, 1155}, ""},
                {"txtSearch", "Frame1", {210, 360, 2535, 345}, ""},
                {"chkGlobal", "Frame1", {210, 810, 1095, 285}, "Global"},
                {"cmdOK", "frmSearch", {3510, 240, 945, 345}, "OK"},
                {"cmdCancel", "frmSearch", {3510, 630, 945, 345}, "Cancel"},
            };
            // For each control, the parent, the twips geometry and the caption are checked; a
            // group box shows its caption as its title, and other controls show it through their
            // text property.
            for (const auto &row : expected) {
                QWidget *widget = dialog->findChild<QWidget *>(row.name);
                QVERIFY2(widget, row.name);
                QCOMPARE(widget->parentWidget()->objectName(), QString(row.container));
                QCOMPARE(widget->geometry(),
                         platform::twipsRect(row.twips.x(), row.twips.y(), row.twips.width(), row.twips.height()));
                QString caption = widget->property("text").toString();
                if (auto *frame = qobject_cast<QGroupBox *>(widget))
                    caption = frame->title();
                QCOMPARE(caption, QString(row.caption));
            }
            QVERIFY(dialog->findChild<QPushButton *>("cmdOK")->isDefault());
        });
        pressKey(window.get(), Qt::Key_F5);
        QVERIFY(seen->shown);
        QVERIFY(seen->textHadFocus);
        QCOMPARE(seen->textAtOpen, QString());
        QVERIFY(seen->globalAtOpen);
        // The window is gone after it closed: the next search makes a new one.
        QCOMPARE(window->findChildren<QDialog *>("frmSearch").size(), 0);
    }

    void searchSelects_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("global");
        QTest::addColumn<QStringList>("selected");

        // The towns sit in the fifth field (Berlin, Paris, Rome, Oslo), so name-only rows must
        // ignore them.
        const QStringList people = {record({"Ann", "Elm Road", "", "", "Berlin"}), record({"Dan", "", "", "", "Paris"}),
                                    record({"Joanne", "", "", "", "Rome"}), record({"Bob", "", "", "", "Oslo"})};
        // "an" is found in Ann, Dan and Joanne, ignoring case, but not in Bob.
        QTest::newRow("by name") << people << "an" << false << QStringList({"Ann", "Dan", "Joanne"});
        // "ANN" folds to match Ann and the "anne" in Joanne, but not Dan.
        QTest::newRow("by name, other case") << people << "ANN" << false << QStringList({"Ann", "Joanne"});
        QTest::newRow("by name, only names") << people << "oslo" << false << QStringList();
        // The leading space is kept, and no name has a space before "an".
        QTest::newRow("by name, no trimming") << people << " an" << false << QStringList();
        QTest::newRow("by name, no wildcard") << people << "a*" << false << QStringList();
        // Folding keeps the umlaut, so MÜLLER matches Müller but not Muller.
        QTest::newRow("by name, letters beyond ASCII") << QStringList({record({"Jürgen Müller"}), record({"Muller"})})
                                                       << "MÜLLER" << false << QStringList({"Jürgen Müller"});

        // A town held by one contact selects that contact and every name of
        // which its name is a part.
        const QStringList bos = {record({"Bo", "", "", "", "Quito"}), record({"Bob", "", "", "", "Lima"}),
                                 record({"Abe", "", "", "", "Lima"}), record({"Bobby", "", "", "", "Lima"}),
                                 record({"Ann", "", "", "", "Lima"})};
        // Only Bo lives in Quito; Bob and Bobby contain "Bo", while Abe and Ann do not, even
        // though they share Lima.
        QTest::newRow("global, town") << bos << "quito" << true << QStringList({"Bo", "Bob", "Bobby"});
        QTest::newRow("global, several hits")
            << people << "r" << true << QStringList({"Ann", "Dan", "Joanne"}); // Berlin, Paris, Rome
        QTest::newRow("global, no hit") << people << "Lisbon" << true << QStringList();
        // "ob" is found only in Bob's name; no town holds it.
        QTest::newRow("global, part of a name") << people << "ob" << true << QStringList({"Bob"});

        const QStringList withFiles = {
            record({"Ann", "", "", "", "", "", "", "", "", "", "", "", "", "", "Letter", "/usr/bin/ed /home/ann.txt"}),
            record(
                {"Bob", "", "", "", "", "", "", "", "", "", "", "", "", "", "Invoice 7", "/usr/bin/calc /srv/q3.ods"})};
        // The association title and path are searched like any other field when Global is ticked.
        QTest::newRow("global, association title") << withFiles << "INVOICE" << true << QStringList({"Bob"});
        QTest::newRow("global, association path") << withFiles << "q3.ods" << true << QStringList({"Bob"});
        QTest::newRow("global, comment") << QStringList(
            {record({"Ann", "", "", "", "", "", "", "", "", "", "", "", "", "met at the fair"}), record({"Bob"})})
                                         << "FAIR" << true << QStringList({"Ann"});

        // A contact without a name stands for no name at all: it must not
        // select every entry of the list.
        QTest::newRow("global, nameless contact")
            << QStringList({record({"", "Quito"}), record({"Ann", "Lima"}), record({"Bob", "Quito"})}) << "quito"
            << true << QStringList({"", "Bob"});
    }
    // Also checks that the session keeps the confirmed text and Global state, which a later
    // cancelled search repeats.
    void searchSelects()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, text);
        QFETCH(bool, global);
        QFETCH(QStringList, selected);
        start(lines);
        // Two entries selected before, so a search that finds nothing
        // visibly clears them.
        window->nameList()->setSelected(0, true);
        // The first and last rows are preselected, so a row expecting no hits proves the search
        // cleared both of them.
        window->nameList()->setSelected(window->nameList()->count() - 1, true);
        search({text, global});
        QCOMPARE(selectedNames(window.get()), selected);
        QCOMPARE(session->SearchText, text);
        QCOMPARE(session->SearchGlobal, global);
    }

    // Names are padded to three digits, so "Person 37" occurs only in 370 to 379, and the first
    // hit is row 370, far below the first screen.
    void firstHitIsScrolledIntoView()
    {
        QStringList lines;
        for (int i = 0; i < 400; ++i)
            lines << record({QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0'))});
        start(lines);
        search({QStringLiteral("Person 37"), false});
        QCOMPARE(selectedNames(window.get()).value(0), QString("Person 370"));
        QListView *view = nameListView(window.get());
        const QRect hit = view->visualRect(window->nameList()->index(370));
        // The hit's rectangle lies inside the viewport only if the list scrolled to it.
        QVERIFY(view->viewport()->rect().contains(hit));
    }

    // An empty text changes no selection, yet it still counts as a confirmed search and is stored
    // in the session.
    void emptyTextLeavesTheSelection()
    {
        start({record({"Ann"}), record({"Bob"}), record({"Cy"})});
        clickEntry(window.get(), "Bob", Qt::ControlModifier);
        // Ann is selected when the window opens, so the Ctrl-click adds Bob to the selection.
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Bob"}));
        search({QString(), true});
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Bob"}));
        QCOMPARE(session->SearchText, QString());
        QVERIFY(session->SearchGlobal);
    }

    // Each search builds a new window, so Global is ticked and the text is empty even after a
    // search with Global unticked.
    void windowOpensEmptyWithGlobalTicked()
    {
        start({record({"Ann"}), record({"Dan"}), record({"Bob"})});
        auto first = search({"an", false});
        QVERIFY(first->globalAtOpen);
        QVERIFY(!session->SearchGlobal);
        auto second = search({"b", true}, /*fromToolbar=*/true);
        QVERIFY(second->globalAtOpen);
        QCOMPARE(second->textAtOpen, QString());
        // "b" with Global ticked is found only in Bob's record.
        QCOMPARE(selectedNames(window.get()), QStringList({"Bob"}));
    }

    void closingWithoutOk_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("Cancel") << Closing::CancelButton;
        QTest::newRow("Esc") << Closing::EscapeKey;
    }
    // Dismissing before any confirmed search keeps both the selection and the empty session text.
    // After Enter confirms "quito", a later dismissal repeats the stored search.
    void closingWithoutOk()
    {
        QFETCH(Closing, closing);
        start({record({"Ann", "Lima"}), record({"Bob", "Lima"}), record({"Dan", "Quito"})});
        clickEntry(window.get(), "Bob", Qt::ControlModifier);
        // Before any confirmed search the list stays as it was, whatever was typed.
        search({"lima", true, closing});
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Bob"}));
        QCOMPARE(session->SearchText, QString());

        // Enter confirms like OK.
        search({"quito", true, Closing::EnterKey});
        QCOMPARE(selectedNames(window.get()), QStringList({"Dan"}));
        clickEntry(window.get(), "Ann");
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann"}));
        // Afterwards the last confirmed search is kept and repeated.
        search({"lima", false, closing});
        QCOMPARE(session->SearchText, QString("quito"));
        QVERIFY(session->SearchGlobal);
        // The user had selected only Ann, yet the dismissed search re-ran "quito" with Global
        // ticked and selected Dan again.
        QCOMPARE(selectedNames(window.get()), QStringList({"Dan"}));
    }

    // A search changes only the selection: the current entry, the detail panel, the associations
    // list and the changed flag all stay as Bob left them.
    void searchLeavesPanelAndCurrentEntry()
    {
        start({record({"Ann", "Elm Road"}),
               record({"Bob", "Main St", "", "", "", "555", "", "", "", "", "", "", "", "", "Letter", "/bin/ed x"}),
               record({"Dan", "Elm Road"})});
        clickEntry(window.get(), "Bob");
        auto *programs = control<QListWidget>(window.get(), "lstProgram");
        QCOMPARE(programs->count(), 1);
        search({"elm", true});
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Dan"}));
        QCOMPARE(currentEntry(), QString("Bob"));
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Bob"));
        QCOMPARE(box(window.get(), "txtTelephone")->text(), QString("555"));
        QCOMPARE(programs->count(), 1);
        // Associations are held as a tab-led title followed by a tab and the path.
        QCOMPARE(window->CurrentAssociations(), QString("\tLetter\t/bin/ed x"));
        QVERIFY(!window->RecordChanged());
    }

    // After the search selects Ann, Dan and Joanne, F8 deletes only the current entry, Bob, and
    // its confirmation names him in capitals.
    void deleteAfterSearchRemovesOnlyTheFocusedEntry()
    {
        start({record({"Ann"}), record({"Bob"}), record({"Dan"}), record({"Joanne"})});
        clickEntry(window.get(), "Bob");
        search({"an", false});
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Dan", "Joanne"}));
        // The queued Yes answers the confirmation box, which is the only box expected.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes.first().text, QString("Are you sure you want to delete BOB?"));
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Dan", "Joanne"}));
    }

    void writeBackBeforeSearch_data()
    {
        QTest::addColumn<bool>("fromToolbar");
        // The menu entry (F5) and the toolbar button both write the edited
        // contact back first, so the search finds the edit.
        QTest::newRow("F5") << false;
        QTest::newRow("toolbar") << true;
    }
    // Bob's address is edited to Quito and left unsaved; a global search for "quito" finds him
    // only if the edit was written back first.
    void writeBackBeforeSearch()
    {
        QFETCH(bool, fromToolbar);
        start({record({"Ann", "Lima"}), record({"Bob", "Oslo"})});
        clickEntry(window.get(), "Bob");
        replaceText(box(window.get(), "txtAddressLine1"), "Quito");
        QVERIFY(window->RecordChanged());
        search({"quito", true}, fromToolbar);
        QCOMPARE(selectedNames(window.get()), QStringList({"Bob"}));
        // After the search, the edit is no longer pending, and the field still shows the typed
        // value.
        QVERIFY(!window->RecordChanged());
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString("Quito"));
    }

    // The selection rule on its own: an entry is found when it contains any
    // of the texts, ignoring case, however the texts overlap.
    void matcherFollowsContainment_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("found");
        // "xabce" starts matching "abcd" but fails at e; the matcher must still find "bce"
        // starting from the b.
        QTest::newRow("found after a false start") << QStringList({"abcd", "bce"}) << "xabce" << true;
        QTest::newRow("text within a longer text") << QStringList({"abcd", "c"}) << "abx c" << true;
        // "abcbc" holds neither "abcd" nor "bce", although it shares prefixes with both.
        QTest::newRow("none") << QStringList({"abcd", "bce"}) << "abcbc" << false;
        // "aab" starts at the second character of "aaab", after a failed try at the first.
        QTest::newRow("repeated prefix") << QStringList({"aab"}) << "aaab" << true;
        QTest::newRow("case") << QStringList({"ÄBC"}) << "xäbc" << true;
        QTest::newRow("empty entry") << QStringList({"a"}) << "" << false;
        // An empty text is found only in an empty entry, so a nameless contact does not select
        // every name.
        QTest::newRow("nameless only in empty") << QStringList({""}) << "abc" << false;
        QTest::newRow("nameless in empty") << QStringList({"", "x"}) << "" << true;
        QTest::newRow("no texts") << QStringList() << "abc" << false;
    }
    void matcherFollowsContainment()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, entry);
        QFETCH(bool, found);
        // Each row builds its own matcher, so rows do not affect one another.
        QCOMPARE(ContainedTextMatcher(texts).foundIn(entry), found);
    }

    // The fixed seed 7 makes a failing round reproducible. Fifty rounds each build 1 to 40 texts
    // of up to 6 letters and test 200 entries of up to 12 letters against any-of plain
    // containment.
    void matcherAgreesWithPlainContainmentOnManyTexts()
    {
        // Short words over few letters overlap in every way.
        QRandomGenerator random(7);
        auto word = [&](int maxLength) {
            QString w;
            // bounded(maxLength) yields 0 to maxLength − 1, so the length runs from 1 to
            // maxLength.
            const int length = 1 + int(random.bounded(maxLength));
            for (int i = 0; i < length; ++i)
                w += QChar(u"abAB"[random.bounded(4)]);
            return w;
        };
        for (int round = 0; round < 50; ++round) {
            QStringList texts;
            const int textCount = 1 + int(random.bounded(40));
            for (int i = 0; i < textCount; ++i)
                texts << word(6);
            const ContainedTextMatcher matcher(texts);
            for (int i = 0; i < 200; ++i) {
                const QString entry = word(12);
                const bool expected = std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) {
                    return containsIgnoringCase(entry, text);
                });
                // The message names the entry and every text, so a failure shows the case that
                // broke.
                QVERIFY2(matcher.foundIn(entry) == expected, qPrintable(entry + " in " + texts.join(',')));
            }
        }
    }

    // Splits a tab-terminated list of names, drops repeats while keeping first-seen order, and
    // keeps empty names.
    void namesOfTheSearchResult()
    {
        QCOMPARE(namesInSearchResult(QString()), QStringList());
        // The second Bob is dropped and the trailing tab adds no empty name, giving Bob, Ann.
        QCOMPARE(namesInSearchResult("Bob\tAnn\tBob\t"), QStringList({"Bob", "Ann"}));
        // Two tabs in a row give an empty name, and it stays in its place.
        QCOMPARE(namesInSearchResult("Bob\t\tAnn\t"), QStringList({"Bob", "", "Ann"}));
        // Far more names than a 16-bit field number can reach.
        QString many;
        // 40000 names exceed 32767, the largest signed 16-bit value; the last one must still be
        // 39999.
        for (int i = 0; i < 40000; ++i)
            many += QString::number(i) + QLatin1Char('\t');
        const QStringList names = namesInSearchResult(many);
        QCOMPARE(names.size(), 40000);
        QCOMPARE(names.last(), QString("39999"));
    }
};

// Registers Closing so it can serve as a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Closing)

QTEST_MAIN(tst_Search)
#include "tst_search.moc"

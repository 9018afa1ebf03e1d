/*
 * Drives the real main window through its contact panel and name list, checking when edits in the
 * boxes reach the collection, the list and the saved file. Each test calls start to write a
 * rolodex file and open a window on it, then acts through clicks, keys, mouse moves and menu
 * items, and checks the boxes, the name list model, the rolodex and, after a save, the file
 * itself. The recording dialogs object collects every message box shown and answers confirmations
 * from a queue, so an answer must be enqueued before the key that asks. Records are tab-separated
 * lines: as the tests use them, field 1 is the name, 2 and 3 the address lines, 6 the telephone,
 * 14 the comment, and fields from 15 on alternate program titles and paths.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using platform::MessageAnswer;
using platform::RecordingDialogs;

// The contact panel on the real window: what the user sees, types and
// what reaches the collection when the mouse moves.
class tst_RecordEditing : public MainWindowTest {
    Q_OBJECT

    QString file;

    // Replaces any window from an earlier call. The path is kept in file so that save tests can
    // read back exactly what was written.
    void start(const QStringList &lines)
    {
        file = folder->writeRolodex(QStringLiteral("friends.crv"), lines);
        window = startOn(file);
    }
    // Returns the whole tab-separated record the window's rolodex holds under name; tests pick
    // single columns out of it with field.
    QString stored(const QString &name) const { return window->rolodex()->GetAddress(name); }
    // Counts columns from 1, so field(2, "Bob\t1 Main St") gives "1 Main St". QStringList::value
    // returns an empty string past the end, so field(16, ...) of a record with fewer columns
    // compares equal to "" instead of failing.
    QString field(int n, const QString &rec) const { return rec.split(QLatin1Char('\t')).value(n - 1); }

private slots:
    void loadShowsFirstNameAndItsAssociations()
    {
        // Bob's columns 15 to 17 are the title Letter, its command path, and the title Sheet with
        // no path after it.
        start({record({"Bob", "1 Main St", "", "", "", "555-1234", "", "", "", "", "", "", "", "", "Letter",
                       "/usr/bin/editor /home/bob.txt", "Sheet"}),
               record({"ann", "Elm Road"})});
        // ann is listed before Bob although a plain code-point order would put "B" first, so the
        // list order ignores letter case here; the first listed entry is selected and shown at
        // load.
        QCOMPARE(listedNames(window.get()), QStringList({"ann", "Bob"}));
        QCOMPARE(selectedNames(window.get()), QStringList({"ann"}));
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString("Elm Road"));
        QVERIFY(!window->RecordChanged());

        clickEntry(window.get(), "Bob");
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Bob"));
        QCOMPARE(box(window.get(), "txtTelephone")->text(), QString("555-1234"));
        auto *programs = control<QListWidget>(window.get(), "lstProgram");
        // One row per title: Letter and Sheet make two, and the first row is made current.
        QCOMPARE(programs->count(), 2);
        QCOMPARE(programs->item(0)->text(), QString("Letter"));
        QCOMPARE(programs->currentRow(), 0);
        // A title without a path at the end of the record gets an empty path.
        QCOMPARE(window->CurrentAssociations(), QString("\tLetter\t/usr/bin/editor /home/bob.txt\tSheet\t"));
        // Showing a contact from the list fills the boxes without marking the record as changed.
        QVERIFY(!window->RecordChanged());

        clickEntry(window.get(), "ann");
        // A record with no columns past the address yields an empty associations string and an
        // empty program list, so nothing from Bob lingers.
        QCOMPARE(window->CurrentAssociations(), QString());
        QCOMPARE(programs->count(), 0);
    }

    void longValuesShowTheirStart()
    {
        const QString phone = QStringLiteral("+46 8 555 0142 ext 7 (switchboard, ask for the office)");
        const QString street = QStringLiteral("Flat 4, 1200 Long Harbour Road, behind the old warehouse by the quay");
        start({record({"Ann", street, "", "", "", phone}), record({"Bob", street, "", "", "", phone})});
        for (const QString &name : {QStringLiteral("Ann"), QStringLiteral("Bob")}) {
            // Ann is already shown after load, so only Bob needs a click.
            if (name != QLatin1String("Ann"))
                clickEntry(window.get(), name);
            for (const char *boxName : {"txtTelephone", "txtAddressLine1"}) {
                FieldBox *field = box(window.get(), boxName);
                // Ensures each value really is wider than its box; without this the caret and
                // left-edge checks below would pass for any short text.
                QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) > field->width());
                QVERIFY2(field->cursorPosition() == 0, boxName);
                // The first letter is drawn at the box's left edge.
                QVERIFY(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < field->width() / 4);
            }
        }
    }

    void mouseOverListWritesBackTheShownContact_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("bobTelephone");
        // The empty name keeps Bob, so Bob's own record takes 999. A new name, even one that
        // differs from Bob only in case, is written as a separate record and Bob keeps 555.
        QTest::newRow("same name") << "" << QStringList({"Ann", "Bob"}) << "999";
        QTest::newRow("renamed") << "Robert" << QStringList({"Ann", "Bob", "Robert"}) << "555";
        QTest::newRow("case only") << "bob" << QStringList({"Ann", "Bob", "bob"}) << "555";
    }
    void mouseOverListWritesBackTheShownContact()
    {
        QFETCH(QString, newName);
        QFETCH(QStringList, listed);
        QFETCH(QString, bobTelephone);
        start({record({"Bob", "", "", "", "", "555", "", "", "", "", "", "", "", "", "Letter", "/bin/ed x"}),
               record({"Ann"})});
        clickEntry(window.get(), "Bob");
        replaceText(box(window.get(), "txtTelephone"), "999");
        if (!newName.isEmpty())
            replaceText(box(window.get(), "txtName"), newName);
        QVERIFY(window->RecordChanged());

        // Moving the mouse over the name list is what writes the panel back; afterwards the
        // changed flag is clear.
        moveMouseOver(nameListView(window.get())->viewport(), QPoint(5, 150));
        QVERIFY(!window->RecordChanged());
        QCOMPARE(listedNames(window.get()), listed);
        const QString shownName = newName.isEmpty() ? QString("Bob") : newName;
        QCOMPARE(selectedNames(window.get()), QStringList({shownName}));
        // The model's current index follows the name just written, not the row the mouse passed
        // over.
        QCOMPARE(window->nameList()->entry(window->nameList()->currentIndex()), shownName);
        // Bob's stored telephone shows whether the write went to Bob or to a new record: 999 for
        // the same name, 555 after a rename.
        QCOMPARE(field(6, stored("Bob")), bobTelephone);
        const QString written = stored(shownName);
        QCOMPARE(field(6, written), QString("999"));
        // The associations travel with the panel.
        QCOMPARE(field(15, written), QString("Letter"));
        QCOMPARE(field(16, written), QString("/bin/ed x"));
        // The panel keeps what it shows.
        QCOMPARE(box(window.get(), "txtTelephone")->text(), QString("999"));
        QCOMPARE(box(window.get(), "txtName")->text(), shownName);
    }

    void changesOfOneContactKeepTheListsScrollPosition()
    {
        QStringList lines;
        // arg(i, 3, 10, '0') pads to three digits, so i = 7 gives "Contact 007" and the 200 names
        // sort in numeric order.
        for (int i = 0; i < 200; ++i)
            lines << record({QString("Contact %1").arg(i, 3, 10, QChar('0'))});
        start(lines);
        QListView *list = nameListView(window.get());
        NameListModel *names = window->nameList();
        // Scrolls so Contact 100 is the top row; every later step must leave the scroll bar at
        // this value.
        list->scrollTo(names->index(names->indexOf("Contact 100")), QAbstractItemView::PositionAtTop);
        const int scrolledTo = list->verticalScrollBar()->value();
        QVERIFY(scrolledTo > 0);
        // The spies tell whether edits update the model row by row; a model reset would show up
        // here and usually loses the scroll position.
        QSignalSpy resets(names, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(names, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(names, &QAbstractItemModel::rowsRemoved);
        // Checks that the model's current row holds the given name and that its rectangle lies
        // fully inside the visible viewport.
        const auto shownAndCurrent = [&](const QString &name) {
            const QModelIndex current = names->index(names->currentIndex());
            QCOMPARE(names->entry(current.row()), name);
            QVERIFY(list->viewport()->rect().contains(list->visualRect(current)));
        };

        // Written back under a new name.
        clickEntry(window.get(), "Contact 101");
        // The rename writes a new record Contact 101a while Contact 101 stays, which is one of the
        // two row insertions counted below.
        replaceText(box(window.get(), "txtName"), "Contact 101a");
        moveMouseOver(list->viewport(), QPoint(5, 10));
        QCOMPARE(selectedNames(window.get()), QStringList({"Contact 101a"}));
        shownAndCurrent("Contact 101a");
        QCOMPARE(list->verticalScrollBar()->value(), scrolledTo);

        // Added.
        pressKey(window.get(), Qt::Key_F3);
        typeInto(box(window.get(), "txtName"), "Contact 102a");
        pressKey(window.get(), Qt::Key_F2);
        QCOMPARE(selectedNames(window.get()), QStringList({"Contact 102a"}));
        shownAndCurrent("Contact 102a");
        QCOMPARE(list->verticalScrollBar()->value(), scrolledTo);

        // Deleted: nothing is current afterwards, as before.
        clickEntry(window.get(), "Contact 103");
        // The delete question is answered Yes from the queue before F8 is pressed.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(names->currentIndex(), -1);
        QVERIFY(selectedNames(window.get()).isEmpty());
        QCOMPARE(list->verticalScrollBar()->value(), scrolledTo);

        QCOMPARE(resets.count(), 0);
        QCOMPARE(inserted.count(), 2);
        QCOMPARE(removed.count(), 1);
        // 200 loaded, plus the renamed copy and the added entry, minus Contact 103 gives 201.
        QCOMPARE(names->count(), 201);
        QCOMPARE(names->entry(names->indexOf("Contact 101a") - 1), QString("Contact 101"));
        // Contact 103 is gone, so Contact 104 follows the newly added Contact 102a.
        QCOMPARE(names->entry(names->indexOf("Contact 102a") + 1), QString("Contact 104"));
    }

    void editsWithoutANameAreNeverFlagged()
    {
        start({record({"Ann"})});
        pressKey(window.get(), Qt::Key_F3);
        QCOMPARE(box(window.get(), "txtName")->text(), QString());
        // With an empty name box, typing elsewhere does not set the changed flag, so the mouse
        // over the list has nothing to write.
        typeInto(box(window.get(), "txtTelephone"), "123");
        QVERIFY(!window->RecordChanged());
        moveMouseOver(nameListView(window.get())->viewport());
        QCOMPARE(listedNames(window.get()), QStringList({"Ann"}));
        QCOMPARE(window->rolodex()->TotalRecords(), 1);
    }

    void frameWritesBackOnlyOverItself()
    {
        start({record({"Bob", "", "", "", "", "555"})});
        // The company frame writes back only when the mouse is over the frame itself, not over a
        // box inside it.
        auto *frame = control<QGroupBox>(window.get(), "fmeCompany");
        replaceText(box(window.get(), "txtTelephone"), "777");
        // Puts text in the status panel so the check at the end can see the write-back reset it.
        window->findChild<QWidget *>("txtStat")->setProperty("text", "something");
        // Over a box inside the frame: not the frame itself.
        moveMouseOver(frame, box(window.get(), "txtTelefax")->geometry().center());
        QVERIFY(window->RecordChanged());
        QCOMPARE(field(6, stored("Bob")), QString("555"));
        // Over the frame's own border area.
        moveMouseOver(frame, QPoint(3, frame->height() - 3));
        QVERIFY(!window->RecordChanged());
        QCOMPARE(field(6, stored("Bob")), QString("777"));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));
    }

    void addRefusesNamesAlreadyListed()
    {
        start({record({"Bob", "", "", "", "", "555"})});
        pressKey(window.get(), Qt::Key_F3);
        // F2 refuses "  bob  " when Bob is listed, so here the comparison ignores surrounding
        // spaces and case, while mouse write-back in the case-only row adds bob beside Bob.
        typeInto(box(window.get(), "txtName"), "  bob  ");
        typeInto(box(window.get(), "txtTelephone"), "1");
        QVERIFY(window->RecordChanged());
        pressKey(window.get(), Qt::Key_F2);
        // The refusal shows no message box; it only clears the flag and leaves the typed name in
        // the box.
        QVERIFY(dialogs->boxes.isEmpty());
        QVERIFY(!window->RecordChanged());
        QCOMPARE(window->rolodex()->TotalRecords(), 1);
        QCOMPARE(box(window.get(), "txtName")->text(), QString("  bob  "));

        // Changing a shown contact and pressing F2 adds nothing; the change
        // is then no longer flagged, so showing another contact drops it.
        clickEntry(window.get(), "Bob");
        replaceText(box(window.get(), "txtTelephone"), "000");
        // F2 over a shown contact adds nothing but clears the flag, so the mouse move below writes
        // nothing and Bob keeps 555.
        pressKey(window.get(), Qt::Key_F2);
        QVERIFY(!window->RecordChanged());
        moveMouseOver(nameListView(window.get())->viewport());
        QCOMPARE(field(6, stored("Bob")), QString("555"));
    }

    void addWithoutANameShowsTheErrorBox()
    {
        start({record({"Bob"})});
        pressKey(window.get(), Qt::Key_F3);
        typeInto(box(window.get(), "txtTelephone"), "1");
        pressKey(window.get(), Qt::Key_F2);
        // Unlike a duplicate name, a missing name is reported with a critical error box.
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text, QString("To add an entry, you must have a name."));
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, platform::MessageIcon::Critical);
        QCOMPARE(window->rolodex()->TotalRecords(), 1);
    }

    void addCopiesTheShownContactUnderANewName()
    {
        start({record({"Bob", "", "", "", "", "555", "", "", "", "", "", "", "", "", "Letter", "/bin/ed x"}),
               record({"Ann"})});
        clickEntry(window.get(), "Bob");
        replaceText(box(window.get(), "txtName"), "Robert");
        // The toolbar button adds the shown contact, with all its fields and associations, under
        // the name typed into the box.
        QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(2)"), Qt::LeftButton);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob", "Robert"}));
        QCOMPARE(selectedNames(window.get()), QStringList({"Robert"}));
        QCOMPARE(stored("Robert"),
                 record({"Robert", "", "", "", "", "555", "", "", "", "", "", "", "", "", "Letter", "/bin/ed x"}));
        QCOMPARE(field(6, stored("Bob")), QString("555"));
        // After adding, the panel is emptied, associations included, and the name box takes focus
        // for the next entry.
        QCOMPARE(box(window.get(), "txtName")->text(), QString());
        QCOMPARE(window->CurrentAssociations(), QString());
        QVERIFY(box(window.get(), "txtName")->hasFocus());
    }

    void spacesAreStoredAndShownTrimmed()
    {
        start({record({"Bob"})});
        replaceText(box(window.get(), "txtAddressLine1"), "  Hill  ");
        moveMouseOver(nameListView(window.get())->viewport());
        // Write-back stores the spaces as typed and leaves the box untouched; only showing the
        // record again trims the value.
        QCOMPARE(field(2, stored("Bob")), QString("  Hill  "));
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString("  Hill  "));
        clickEntry(window.get(), "Bob");
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString("Hill"));
    }

    void deleteRemovesTheFocusedEntryOnly()
    {
        start({record({"Ann"}), record({"Bob"}), record({"Cid"}), record({"Dan"})});
        clickEntry(window.get(), "Ann");
        // Ctrl-clicks extend the selection; the last click, on Bob, makes Bob the current entry.
        clickEntry(window.get(), "Cid", Qt::ControlModifier);
        clickEntry(window.get(), "Bob", Qt::ControlModifier);
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Bob", "Cid"}));

        dialogs->answers.enqueue(MessageAnswer::No);
        pressKey(window.get(), Qt::Key_F8);
        // F8 asks about the current entry only, with its name in upper case, and No keeps all four
        // names.
        QCOMPARE(dialogs->boxes.last().text, QString("Are you sure you want to delete BOB?"));
        QCOMPARE(listedNames(window.get()).size(), 4);

        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(dialogs->boxes.last().title, QString("Delete Record"));
        QCOMPARE(dialogs->boxes.last().icon, platform::MessageIcon::Question);
        QCOMPARE(dialogs->boxes.last().buttons, platform::MessageButtons::YesNo);
        // Yes removes Bob alone although three names were selected, and leaves no selection and an
        // empty panel.
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Cid", "Dan"}));
        QVERIFY(selectedNames(window.get()).isEmpty());
        QCOMPARE(box(window.get(), "txtName")->text(), QString());

        // No current entry left: the question names nobody and Yes deletes nothing.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        // With nothing current the question names nobody, and Yes removes no entry.
        QCOMPARE(dialogs->boxes.last().text, QString("Are you sure you want to delete ?"));
        QCOMPARE(listedNames(window.get()).size(), 3);
    }

    void clearDropsTheEdits()
    {
        start({record({"Bob", "", "", "", "", "555"})});
        replaceText(box(window.get(), "txtTelephone"), "999");
        // The toolbar button empties the boxes but keeps the changed flag set.
        QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(3)"), Qt::LeftButton);
        QCOMPARE(box(window.get(), "txtTelephone")->text(), QString());
        // Still flagged, but the empty Name box stores nothing.
        QVERIFY(window->RecordChanged());
        moveMouseOver(nameListView(window.get())->viewport());
        QCOMPARE(field(6, stored("Bob")), QString("555"));
        QCOMPARE(window->rolodex()->TotalRecords(), 1);
    }

    void enterMovesToTheNextField_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // Enter moves focus from a box to the next box in the table, skipping none of these pairs.
        QTest::newRow("name") << "txtName"
                              << "txtAddressLine1";
        QTest::newRow("telephone") << "txtTelephone"
                                   << "txtTelefax";
        QTest::newRow("telefax") << "txtTelefax"
                                 << "txtHomeTelephone";
        QTest::newRow("url 2") << "txtURL2"
                               << "txtComment";
    }
    void enterMovesToTheNextField()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        start({record({"Bob", "Long address line"})});
        FieldBox *source = box(window.get(), from);
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Return);
        FieldBox *target = box(window.get(), to);
        QVERIFY(target->hasFocus());
        // The caret stands behind the text, nothing selected.
        QVERIFY(!target->hasSelectedText());
        // The caret ends up after the last character of the target's text.
        QCOMPARE(target->cursorPosition(), target->text().size());
    }

    void typingLimitsHoldForTypingOnly()
    {
        const QString longComment(250, QLatin1Char('c'));
        start({record({"Bob", "", "", "", "", "", "", "", "", "", "", "", "", longComment})});
        // Loading puts the full 250-character comment into the box; the lengths below show the
        // typing limits apply only to keystrokes.
        QCOMPARE(box(window.get(), "txtComment")->text(), longComment);
        pressKey(window.get(), Qt::Key_F3);
        typeInto(box(window.get(), "txtName"), QString(60, QLatin1Char('n')));
        // Of 60 typed letters only 50 reach the name box; the telephone box stops at 30.
        QCOMPARE(box(window.get(), "txtName")->text().size(), 50);
        typeInto(box(window.get(), "txtTelephone"), QString(40, QLatin1Char('1')));
        QCOMPARE(box(window.get(), "txtTelephone")->text().size(), 30);
    }

    void separatorsNeverEnterAField_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("pasted") << "paste";
        QTest::newRow("dropped") << "drop";
        QTest::newRow("set by another window") << "program";
    }
    void separatorsNeverEnterAField()
    {
        QFETCH(QString, way);
        start({record({"Bob", "Road", "", "", "", "555", "", "", "", "", "", "", "", "Note"})});
        FieldBox *line2 = box(window.get(), "txtAddressLine2");
        // A tab and a CR LF pair between the words test both kinds of separator.
        const QString entered = QStringLiteral("PASTE\tTAB\r\nNEWLINE");
        if (way == "paste") {
            QApplication::clipboard()->setText(entered);
            line2->setFocus();
            QTest::keyClick(line2, Qt::Key_V, Qt::ControlModifier);
        } else if (way == "drop") {
            QMimeData data;
            data.setText(entered);
            const QPointF at = line2->rect().center();
            // The drag-enter event goes first, as in a real drag, and then the drop at the same
            // point.
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(line2, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(line2, &drop);
        } else {
            // Text set by program goes through the same filter as paste and drop.
            line2->setText(entered);
        }
        // Each separator character becomes one space: the tab gives one, and CR LF gives two.
        QCOMPARE(line2->text(), QString("PASTE TAB  NEWLINE"));

        moveMouseOver(nameListView(window.get())->viewport());
        // The mouse move writes the record back first, and Ctrl+S then saves it, so the filtered
        // text lands in field 3 of the file.
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        const QStringList lines = CorvanaFolder::readLines(file);
        QCOMPARE(lines, QStringList({record({"Bob", "Road", "PASTE TAB  NEWLINE", "", "", "555", "", "", "", "", "", "",
                                             "", "Note"})}));
    }

    void longFieldsAreNeverCut()
    {
        const QString address(100000, QLatin1Char('a'));
        // A 100001-character address tests that loading, write-back and saving keep the value
        // whole.
        start({record({"Bob", address + "z", "", "", "", "555", "", "", "", "", "", "", "", "Note"})});
        QCOMPARE(box(window.get(), "txtAddressLine1")->text().size(), 100001);
        replaceText(box(window.get(), "txtTelephone"), "999");
        moveMouseOver(nameListView(window.get())->viewport());
        QVERIFY(!window->RecordChanged());
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file holds just this record in UTF-8, ending in CR LF, with the long address
        // unchanged and the edited telephone.
        QCOMPARE(saved.readAll(),
                 record({"Bob", address + "z", "", "", "", "999", "", "", "", "", "", "", "", "Note"}).toUtf8()
                     + "\r\n");
        // Typing keeps to the box's limit all the same.
        pressKey(window.get(), Qt::Key_F3);
        typeInto(box(window.get(), "txtAddressLine1"), QString(90, QLatin1Char('b')));
        // Typing into the same box still stops at 80 characters.
        QCOMPARE(box(window.get(), "txtAddressLine1")->text().size(), 80);
    }

    void addRefusesANameOfSpaces()
    {
        start({record({"Bob"})});
        pressKey(window.get(), Qt::Key_F3);
        // A name of only spaces counts as no name, so F2 shows the same error box as an empty one.
        typeInto(box(window.get(), "txtName"), "   ");
        typeInto(box(window.get(), "txtAddressLine1"), "Hill");
        pressKey(window.get(), Qt::Key_F2);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text, QString("To add an entry, you must have a name."));
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, platform::MessageIcon::Critical);
        QCOMPARE(window->rolodex()->TotalRecords(), 1);
        QCOMPARE(listedNames(window.get()), QStringList({"Bob"}));
    }

    void aContactWithoutANameCanBeDeleted()
    {
        start({record({"Ann"}), record({"   ", "Nowhere"}), record({"Bob"})});
        // The nameless record may be listed as spaces or as an empty string, so it is found by
        // pattern rather than by a fixed text.
        const QStringList blanks = listedNames(window.get()).filter(QRegularExpression("^ *$"));
        QCOMPARE(blanks.size(), 1);
        const QString blank = blanks.first();
        // Delete Ann: afterwards no entry is current, and Yes to the
        // question that names nobody must not take the nameless contact.
        clickEntry(window.get(), "Ann");
        dialogs->answers.enqueue(MessageAnswer::Yes);
        // Deleting Ann leaves no current entry, so the next F8 asks about an empty name.
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(window->nameList()->currentIndex(), -1);
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(listedNames(window.get()), QStringList({blank, "Bob"}));
        // The nameless record is stored under the empty key and still holds Nowhere after the
        // empty-name Yes.
        QCOMPARE(window->rolodex()->GetAddress("").section(QLatin1Char('\t'), 1, 1), QString("Nowhere"));

        // Choosing the nameless entry from the list makes it current, and then F8 with Yes removes
        // it.
        clickEntry(window.get(), blank);
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString("Nowhere"));
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(listedNames(window.get()), QStringList({"Bob"}));
        QCOMPARE(window->rolodex()->GetAddress(""), QString());
    }

    void focusReachingTheListKeepsTheTypedContact_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void focusReachingTheListKeepsTheTypedContact()
    {
        QFETCH(int, key);
        start({record({"Ann"}), record({"Bob", "Bob's road"}), record({"Zoe"})});
        dialogs->answers.enqueue(MessageAnswer::Yes);
        // Ann is shown after load, so Yes deletes Ann.
        pressKey(window.get(), Qt::Key_F8);
        QCOMPARE(listedNames(window.get()), QStringList({"Bob", "Zoe"}));
        pressKey(window.get(), Qt::Key_F3);
        typeInto(box(window.get(), "txtName"), "Zed");
        QListView *list = nameListView(window.get());
        // The loop moves focus through the window one key at a time, and the limit of 20 ends it
        // if focus never reaches the list.
        for (int i = 0; i < 20 && !list->hasFocus(); ++i)
            pressKey(window.get(), key);
        QVERIFY(list->hasFocus());
        // Focus arriving in the list leaves the typed name in place and does not show any listed
        // contact.
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Zed"));
        QCOMPARE(box(window.get(), "txtAddressLine1")->text(), QString());
        pressKey(window.get(), Qt::Key_F2);
        // F2 adds Zed, listed in order between Bob and Zoe.
        QCOMPARE(listedNames(window.get()), QStringList({"Bob", "Zed", "Zoe"}));
        QCOMPARE(window->rolodex()->GetAddress("Zed").section(QLatin1Char('\t'), 0, 0), QString("Zed"));
    }

    void onlyTheLeftButtonChoosesAName_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }
    void onlyTheLeftButtonChoosesAName()
    {
        QFETCH(int, button);
        start({record({"Ann"}), record({"Bob"}), record({"Cid"}), record({"Dan"})});
        clickEntry(window.get(), "Ann");
        clickEntry(window.get(), "Cid", Qt::ControlModifier);
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Cid"}));
        // Cid, clicked last, is the contact shown.
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Cid"));

        QListView *view = nameListView(window.get());
        const QPoint dan = view->visualRect(window->nameList()->index(window->nameList()->indexOf("Dan"))).center();
        // A single and a double click with a button other than the left one on Dan must change
        // neither selection, current entry nor panel.
        QTest::mouseClick(view->viewport(), Qt::MouseButton(button), Qt::NoModifier, dan);
        QTest::mouseDClick(view->viewport(), Qt::MouseButton(button), Qt::NoModifier, dan);
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Cid"}));
        QCOMPARE(window->nameList()->entry(window->nameList()->currentIndex()), QString("Cid"));
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Cid"));
    }

    void searchFromTheMenuWritesBackFirst()
    {
        // The search window opens modally; Cancel before any search leaves
        // the list alone.
        const auto cancelSearchWhenShown = [] {
            // The function is held by a shared pointer so the lambda can re-arm a timer with a
            // copy of itself every 10 ms.
            auto poll = std::make_shared<std::function<void()>>();
            *poll = [poll] {
                auto *search = QApplication::activeModalWidget();
                if (search && search->objectName() == QLatin1String("frmSearch") && search->isVisible()) {
                    QTest::mouseClick(search->findChild<QPushButton *>("cmdCancel"), Qt::LeftButton);
                    *poll = nullptr;
                    return;
                }
                QTimer::singleShot(10, *poll);
            };
            // The first check runs on the next pass of the event loop.
            QTimer::singleShot(0, *poll);
        };
        start({record({"Bob", "", "", "", "", "555"})});
        replaceText(box(window.get(), "txtTelephone"), "111");
        cancelSearchWhenShown();
        // The toolbar search writes the edited telephone back before the search window opens, and
        // Cancel does not undo it.
        QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(4)"), Qt::LeftButton);
        QVERIFY(!window->RecordChanged());
        QCOMPARE(field(6, stored("Bob")), QString("111"));
        // The offscreen platform does not give the main window back its
        // activation when a modal window closes.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        replaceText(box(window.get(), "txtTelephone"), "222");
        cancelSearchWhenShown();
        pressKey(window.get(), Qt::Key_F5);
        QVERIFY(!window->RecordChanged());
        QCOMPARE(field(6, stored("Bob")), QString("222"));
    }

    // Every way to save, search, print or reach another name without the
    // mouse writes the edited contact back first, as the mouse over the
    // name list does.
    void keyboardPathsWriteBackTheShownContact_data()
    {
        QTest::addColumn<QString>("path");
        // The keys a user can press in the name list to reach another name.
        QTest::addColumn<int>("listKey"); // a key pressed in the name list
        // The name expected in the panel afterwards; empty where the window closes and no panel is
        // checked.
        QTest::addColumn<QString>("shownAfter");
        // Rows whose path saves or closes check the file; the others check the rolodex in memory.
        QTest::newRow("Ctrl+S") << "Ctrl+S" << 0 << "Bob";
        QTest::newRow("Close") << "Close" << 0 << "";
        QTest::newRow("close box") << "close box" << 0 << "";
        QTest::newRow("Down") << "" << int(Qt::Key_Down) << "Cid";
        QTest::newRow("Up") << "" << int(Qt::Key_Up) << "Ann";
        QTest::newRow("Home") << "" << int(Qt::Key_Home) << "Ann";
        QTest::newRow("End") << "" << int(Qt::Key_End) << "Dan";
        QTest::newRow("PageUp") << "" << int(Qt::Key_PageUp) << "Ann";
        QTest::newRow("PageDown") << "" << int(Qt::Key_PageDown) << "Dan";
        QTest::newRow("a letter") << "" << int(Qt::Key_D) << "Dan";
        QTest::newRow("F5") << "F5" << 0 << "Bob";
        QTest::newRow("toolbar Search") << "toolbar Search" << 0 << "Bob";
        QTest::newRow("Ctrl+P") << "Ctrl+P" << 0 << "Bob";
    }
    void keyboardPathsWriteBackTheShownContact()
    {
        QFETCH(QString, path);
        QFETCH(int, listKey);
        QFETCH(QString, shownAfter);
        start({record({"Ann"}),
               record({"Bob", "", "", "", "", "555", "", "", "", "", "", "", "", "", "Letter", "/bin/ed"}),
               record({"Cid"}), record({"Dan"})});
        QListView *list = nameListView(window.get());
        list->setFocus();
        // Down moves from Ann to Bob, giving the list focus and showing Bob.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Bob"));
        replaceText(box(window.get(), "txtTelephone"), "999");
        QVERIFY(window->RecordChanged());

        bool onDisk = false;
        const auto dismissWhenShown = [this](const char *name) {
            whenModalShows(window.get(), QString::fromLatin1(name), [](QDialog *dialog) { dialog->reject(); });
        };
        if (path == "Ctrl+S") {
            pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
            onDisk = true;
        } else if (path == "Close") {
            // When closing from the menu brings up the launcher, the handler calls its
            // QuitProgram.
            whenLauncherShows(window.get(), [](frmAction *launcher) { launcher->QuitProgram(); });
            menuItem(window.get(), "mnuExit")->trigger();
            onDisk = true;
        } else if (path == "close box") {
            // close() returns true only if the window accepted the close event.
            QVERIFY(window->close());
            onDisk = true;
        } else if (path == "F5" || path == "toolbar Search") {
            dismissWhenShown("frmSearch");
            if (path == "F5")
                pressKey(window.get(), Qt::Key_F5);
            else
                window->findChild<QAction *>("Toolbar1.Buttons(4)")->trigger();
        } else if (path == "Ctrl+P") {
            dismissWhenShown("frmPrint");
            pressKey(window.get(), Qt::Key_P, Qt::ControlModifier);
        } else {
            list->setFocus();
            QTest::keyClick(list, Qt::Key(listKey));
        }

        if (onDisk) {
            const QStringList lines = CorvanaFolder::readLines(file);
            QCOMPARE(lines.size(), 4);
            // The file keeps the sorted order, so Bob is the second line, at index 1, with the
            // edit and its association.
            QCOMPARE(field(6, lines.value(1)), QString("999"));
            QCOMPARE(field(15, lines.value(1)), QString("Letter"));
        } else {
            QVERIFY(!window->RecordChanged());
            QCOMPARE(field(6, stored("Bob")), QString("999"));
            // Write-back keeps Bob's association path, and no record is added or lost.
            QCOMPARE(field(16, stored("Bob")), QString("/bin/ed"));
            QCOMPARE(window->rolodex()->TotalRecords(), 4);
        }
        if (!shownAfter.isEmpty())
            QCOMPARE(box(window.get(), "txtName")->text(), shownAfter);
    }

    // The keyboard follows the write-back's rules for the name: a new name
    // makes a new contact, and an erased one stores nothing.
    void keyboardWriteBackKeysOnTheName()
    {
        start({record({"Ann"}), record({"Bob", "", "", "", "", "555"}), record({"Cid"})});
        QListView *list = nameListView(window.get());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        replaceText(box(window.get(), "txtTelephone"), "999");
        replaceText(box(window.get(), "txtName"), "Robert");
        list->setFocus();
        // Up moves from Robert, the last listed entry after the write, to Cid.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob", "Cid", "Robert"}));
        QCOMPARE(field(6, stored("Bob")), QString("555"));
        QCOMPARE(field(6, stored("Robert")), QString("999"));
        // Up went from Robert, the contact just written.
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Cid"));

        replaceText(box(window.get(), "txtTelephone"), "123");
        // With the name erased the flag stays set, but Ctrl+S stores nothing under an empty name.
        replaceText(box(window.get(), "txtName"), "");
        QVERIFY(window->RecordChanged());
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(CorvanaFolder::readLines(file).size(), 4);
        // An empty result from the global search shows 123 reached no record.
        QCOMPARE(window->rolodex()->GlobalSearch("123"), QString());
    }

    // Printing reads the user's selection; writing the edited contact back
    // first leaves it as it was.
    void printWritesBackAndKeepsTheSelection()
    {
        start({record({"Ann"}), record({"Bob", "", "", "", "", "555"}), record({"Cid"})});
        QListView *list = nameListView(window.get());
        list->setFocus();
        // Shift+Down extends the selection from Ann to Bob instead of replacing it.
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedNames(window.get()), QStringList({"Ann", "Bob"}));
        replaceText(box(window.get(), "txtTelephone"), "999");
        QStringList selectedWhilePrinting;
        whenModalShows(window.get(), "frmPrint", [&](QDialog *dialog) {
            // The selection is read while the print window is open, after write-back has run.
            selectedWhilePrinting = selectedNames(window.get());
            dialog->reject();
        });
        pressKey(window.get(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(selectedWhilePrinting, QStringList({"Ann", "Bob"}));
        QCOMPARE(field(6, stored("Bob")), QString("999"));
    }
};

// The class is declared in this file with Q_OBJECT, so its meta-object code comes from the
// included moc file.
QTEST_MAIN(tst_RecordEditing)
#include "tst_recordediting.moc"

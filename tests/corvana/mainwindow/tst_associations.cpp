/*
 * Tests a contact's file associations on the main window. It covers the lstProgram list inside the
 * fmeProgram frame, the list's pop-up mnuAssocProg for adding one per configured program, and the
 * frame's pop-up mnuProgramit for renaming and deleting. It also covers opening a file by double
 * click, Enter or Space. Each association is a title and command-line pair stored from the
 * fifteenth field of the contact's tab-separated record; contact builds such records and
 * storedAssociations reads the pairs back. Each test writes a [Programs] settings section and a
 * rolodex before startOn. It then queues answers for the file dialog, the title prompt and the
 * message boxes before the step that asks. RecordingProgram reports whether it ran and with which
 * arguments, so a test can check what the started program received.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/MousePointer.h"
#include "support/RecordingProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QtTest>
#include <optional>

using platform::MessageAnswer;
using platform::MessageIcon;

// The files associated with a contact: adding, renaming and removing
// associations, and opening their files with the registered programs.
class tst_Associations : public MainWindowTest {
    Q_OBJECT

    QListWidget *list() const { return control<QListWidget>(window.get(), "lstProgram"); }
    // Right clicks on this frame away from the list open the rename and delete menu.
    QGroupBox *frame() const { return control<QGroupBox>(window.get(), "fmeProgram"); }
    // A point of the frame that no control covers.
    QPoint bareFramePoint() const { return QPoint(4, frame()->height() - 3); }
    // Returns null when no pop-up is open, which the tests use to show that no menu appeared.
    static QMenu *popup() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    void clickAssociation(int row, bool twice = false)
    {
        // The click goes to the viewport at the entry's visual centre, so the entry is selected
        // before a double click opens it.
        const QPoint centre = list()->visualItemRect(list()->item(row)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, centre);
        if (twice)
            doubleClick(list()->viewport(), centre);
    }
    // The second click of a double click; it ends with the button let go.
    static void doubleClick(QWidget *widget, QPoint position)
    {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
    }
    // A right click near the top-left corner of the viewport, used for the list's own menu.
    void rightClickList() { QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, QPoint(5, 5)); }
    void choose(const char *item)
    {
        // The action is looked up by object name and must belong to the open pop-up, so a mix-up
        // of menus fails here. It is then clicked at the centre of its geometry.
        QMenu *menu = popup();
        QVERIFY(menu);
        QAction *action = menuItem(window.get(), item);
        QVERIFY(action);
        QVERIFY(menu->actions().contains(action));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QStringList listed() const
    {
        QStringList titles;
        for (int i = 0; i < list()->count(); ++i)
            titles << list()->item(i)->text();
        return titles;
    }
    // Fields 15 and up of the contact as the collection holds it.
    QStringList storedAssociations(const QString &name) const
    {
        // Index 14 is the fifteenth field. For contact("Ann", {"Reply", cmd}) this gives {"Reply",
        // cmd}, and a contact without pairs gives an empty list.
        return window->rolodex()->GetAddress(name).split('\t').mid(14);
    }
    // A contact with only a name and the association fields `pairs`.
    static QString contact(const QString &name, const QStringList &pairs)
    {
        // Fourteen empty fields with the name in the first, so the pairs start at index 14, where
        // storedAssociations looks.
        QStringList fields(14);
        fields[0] = name;
        return record(fields + pairs);
    }
    // Six carriage returns, the prefix the input prompts are compared with.
    static QString six() { return QString(6, QLatin1Char('\r')); }
    // Moves the focus with Tab until it reaches `target`.
    void tabTo(QWidget *target)
    {
        // The loop stops after 40 presses, so a control outside the Tab order fails at the compare
        // instead of looping forever.
        for (int presses = 0; presses < 40 && QApplication::focusWidget() != target; ++presses)
            pressKey(window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), target);
    }
    // Opens the menu `bar` (Alt and its letter) and chooses its entry by
    // the entry's letter, or with Enter on the first entry.
    void chooseFromMenuBar(Qt::Key menuLetter, std::optional<Qt::Key> entryLetter)
    {
        // The offscreen platform does not hand activation back after a
        // pop-up, as a desktop does.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // With no entry letter, Return picks the first entry of the opened menu.
        pressKey(window.get(), menuLetter, Qt::AltModifier);
        QMenu *menu = popup();
        QVERIFY(menu);
        QTest::keyClick(menu, entryLetter.value_or(Qt::Key_Return));
    }

private slots:
    void associateThroughThePopupThenOpen()
    {
        // The viewer records its arguments. The settings list it as entry 1, and a path to nothing
        // as entry 0.
        RecordingProgram viewer(folder->path("my programs"), "viewer");
        folder->writeSettings("[Programs]\n0_Prog=Notepad\n0_Path=/nowhere/notepad\n1_Prog=Microsoft Word\n1_Path="
                              + viewer.path() + "\n");
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {}), contact("Bob", {})}));
        clickEntry(window.get(), "Ann");

        // A name that a shell would take for several commands.
        const QString letters = folder->path("Letters; $(touch pwned) `touch pwned2` 'x' & y");
        QVERIFY(QDir().mkpath(letters));
        // The document's name adds quotes, a semicolon and a dollar sign. The file is created
        // empty so that the association points at a real file.
        const QString document = letters + "/Reply \"one\"; rm -rf $HOME.doc";
        QFile(document).open(QIODevice::WriteOnly);
        // The file dialog and then the title prompt are answered from these queues, in that order.
        dialogs->fileAnswers.enqueue(document);
        dialogs->inputAnswers.enqueue(QString("Reply"));

        rightClickList();
        QCOMPARE(popup(), control<QMenu>(window.get(), "mnuAssocProg"));
        QCOMPARE(menuItem(window.get(), "mnuProgram(0)")->text(), QString("Notepad"));
        // Entry 1 is the viewer's entry, so its name appears in the file dialog's title and, in
        // capitals, in the prompt's title.
        choose("mnuProgram(1)");

        QCOMPARE(dialogs->fileRequests.size(), 1);
        QCOMPARE(dialogs->fileRequests[0].title, QString("Associate file with Microsoft Word"));
        // The initial name and filter index depend on the program entry: here *.doc with filter 1,
        // while stepsLeftOrRefusedChangeNothing gets *.* with filter 5 for its entry.
        QCOMPARE(dialogs->fileRequests[0].initialName, QString("*.doc"));
        QCOMPARE(dialogs->fileRequests[0].filterIndex, 1);
        QCOMPARE(dialogs->inputs.size(), 1);
        QCOMPARE(dialogs->inputs[0].prompt, six() + "Enter a title for the association?");
        QCOMPARE(dialogs->inputs[0].title, QString("Associate MICROSOFT WORD"));
        QCOMPARE(dialogs->inputs[0].defaultText, QString());
        // After associating, the list shows the new title with no entry selected.
        QCOMPARE(listed(), QStringList{"Reply"});
        QVERIFY(list()->selectedItems().isEmpty());
        // The stored command line is the program path, a space and the document path, unquoted.
        QCOMPARE(storedAssociations("Ann"), QStringList({"Reply", viewer.path() + " " + document}));

        clickAssociation(0, true);
        // QTRY_VERIFY polls because the program is started without the test waiting for it.
        QTRY_VERIFY(viewer.hasRun());
        // One argument holding the whole path shows that the command line was split only after the
        // program path, and that no shell read the name.
        QCOMPARE(viewer.arguments(), QStringList{document});
        // None of the marker files exists in the test folder, the document's folder or the working
        // directory, so no command in the folder name ran.
        for (const QString &where : {folder->path(), letters, QDir::currentPath()}) {
            QVERIFY(!QFile::exists(where + "/pwned"));
            QVERIFY(!QFile::exists(where + "/pwned2"));
        }
        QVERIFY(QFile::exists(document));
        QCOMPARE(dialogs->boxes.size(), 0);
        // Without Minimize=True in the settings the window stays restored, and the pointer is back
        // to normal after the start.
        QVERIFY(!window->isMinimized());
        QVERIFY(!platform::mousePointer().isHourglass());

        // The association reaches the file with the next save.
        QVERIFY(window->close());
        QCOMPARE(CorvanaFolder::readLines(folder->path("a.crv")).value(0),
                 contact("Ann", {"Reply", viewer.path() + " " + document}));
    }

    void minimisedOnlyWhenTheSettingSaysTrue_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("minimised");
        // Only the exact text True minimises. The comparison is case-sensitive, and a missing key
        // counts as false.
        QTest::newRow("True") << "Minimize=True\n" << true;
        QTest::newRow("true") << "Minimize=true\n" << false;
        QTest::newRow("False") << "Minimize=False\n" << false;
        QTest::newRow("missing") << "" << false;
    }
    void minimisedOnlyWhenTheSettingSaysTrue()
    {
        QFETCH(QString, setting);
        QFETCH(bool, minimised);
        RecordingProgram viewer(folder->path("programs"), "viewer");
        folder->writeSettings("[Screen]\n" + setting + "[Programs]\n0_Prog=Viewer\n0_Path=" + viewer.path() + "\n");
        // Written by the old program in another case: opened as it stands.
        const QString document = folder->path("Letter To ANN.DOC");
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {"Letter", viewer.path() + " " + document})}));
        clickEntry(window.get(), "Ann");
        QCOMPARE(listed(), QStringList{"Letter"});
        // Showing Ann selects her only association.
        QCOMPARE(list()->selectedItems().size(), 1);
        clickAssociation(0, true);
        QTRY_VERIFY(viewer.hasRun());
        QCOMPARE(viewer.arguments(), QStringList{document});
        QCOMPARE(window->isMinimized(), minimised);
    }

    void nothingStartsWithoutANameOrASelection()
    {
        RecordingProgram viewer(folder->path("programs"), "viewer");
        folder->writeSettings("[Programs]\n0_Prog=Viewer\n0_Path=" + viewer.path() + "\n");
        window = startOn(folder->writeRolodex(
            "a.crv", {contact("Ann", {"Letter", viewer.path() + " /x.doc", "Sheet", viewer.path() + " /y.doc"})}));

        // Without a contact on screen the list offers no menu.
        pressKey(window.get(), Qt::Key_F3);
        // F3 leaves the panel without a name, and a right click then opens no menu.
        QVERIFY(box(window.get(), "txtName")->text().isEmpty());
        rightClickList();
        QVERIFY(!popup());

        clickEntry(window.get(), "Ann");
        // With the name box emptied, double-clicking row 1 starts nothing and right-clicking opens
        // no menu.
        replaceText(box(window.get(), "txtName"), "");
        clickAssociation(1, true);
        rightClickList();
        QVERIFY(!popup());

        clickEntry(window.get(), "Ann");
        // Control and a click take the selection away; a double click below
        // the entries selects none.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list()->visualItemRect(list()->item(0)).center());
        QVERIFY(list()->selectedItems().isEmpty());
        // A point 3 pixels above the viewport's bottom edge, checked to hold no entry before it is
        // clicked.
        const QPoint below(5, list()->viewport()->height() - 3);
        QVERIFY(!list()->itemAt(below));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, below);
        doubleClick(list()->viewport(), below);
        QVERIFY(list()->selectedItems().isEmpty());
        // The 300 ms wait gives any program that was started time to run before hasRun is checked.
        QTest::qWait(300);
        QVERIFY(!viewer.hasRun());
        QCOMPARE(dialogs->boxes.size(), 0);
    }

    void renameAndDeleteChangeOnlyTheSelectedPair()
    {
        folder->writeSettings("[Programs]\n0_Prog=Viewer\n0_Path=/e\n");
        // The second title is part of the first pair's title and command line.
        const QStringList pairs = {"Letter two", "/e /Letter", "Letter", "/e /b", "Sheet", "/s /c"};
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", pairs)}));
        clickEntry(window.get(), "Ann");
        QCOMPARE(listed(), QStringList({"Letter two", "Letter", "Sheet"}));

        // Row 1 is the pair Letter and /e /b. Only its title may change, although "Letter" also
        // appears inside the first pair's title and command.
        clickAssociation(1);
        dialogs->inputAnswers.enqueue(QString("Reply"));
        // A right click on the frame away from the list opens the frame's menu.
        QTest::mouseClick(frame(), Qt::RightButton, {}, bareFramePoint());
        QCOMPARE(popup(), control<QMenu>(window.get(), "mnuProgramit"));
        choose("mnuChangeTitle");
        QCOMPARE(dialogs->inputs.size(), 1);
        QCOMPARE(dialogs->inputs[0].prompt, six() + "Enter a new title description?");
        QCOMPARE(dialogs->inputs[0].title, QString("Rename Title"));
        // The prompt is prefilled with the selected title.
        QCOMPARE(dialogs->inputs[0].defaultText, QString("Letter"));
        QCOMPARE(storedAssociations("Ann"),
                 QStringList({"Letter two", "/e /Letter", "Reply", "/e /b", "Sheet", "/s /c"}));
        QCOMPARE(listed(), QStringList({"Letter two", "Reply", "Sheet"}));
        // After a rename, the current row goes back to 0.
        QCOMPARE(list()->currentRow(), 0);

        // Cancelled or empty titles change nothing.
        for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>("")}) {
            clickAssociation(1);
            dialogs->inputAnswers.enqueue(answer);
            QTest::mouseClick(frame(), Qt::RightButton, {}, bareFramePoint());
            choose("mnuChangeTitle");
            QCOMPARE(listed(), QStringList({"Letter two", "Reply", "Sheet"}));
        }

        clickAssociation(1);
        // Answering No at the confirmation keeps the pair.
        dialogs->answers.enqueue(MessageAnswer::No);
        QTest::mouseClick(frame(), Qt::RightButton, {}, bareFramePoint());
        choose("mnuDeleteEntry");
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text, QString("Are you sure?"));
        QCOMPARE(dialogs->boxes[0].title, QString("Delete Association"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Question);
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QCOMPARE(listed(), QStringList({"Letter two", "Reply", "Sheet"}));

        dialogs->answers.enqueue(MessageAnswer::Yes);
        QTest::mouseClick(frame(), Qt::RightButton, {}, bareFramePoint());
        choose("mnuDeleteEntry");
        // Yes removes both fields of the selected pair, its title and its command line, leaving
        // four fields.
        QCOMPARE(storedAssociations("Ann"), QStringList({"Letter two", "/e /Letter", "Sheet", "/s /c"}));
        QCOMPARE(listed(), QStringList({"Letter two", "Sheet"}));
        QCOMPARE(list()->currentRow(), 0);
    }

    void stepsLeftOrRefusedChangeNothing_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("titleGiven");
        QTest::addColumn<int>("titlesAsked");
        QTest::addColumn<int>("boxesShown");
        QTest::addColumn<QString>("programPath");
        // A cancelled dialog, an answer left on a pattern and a pattern inside a folder all stop
        // before the title prompt. A tab in the file name or in the program path stops with one
        // message box, also before the title is asked. Only the cancelled-title row reaches the
        // prompt.
        QTest::newRow("dialog cancelled") << "" << true << 0 << 0 << "/e";
        QTest::newRow("dialog left on its pattern") << "*.*" << true << 0 << 0 << "/e";
        QTest::newRow("pattern in a folder") << "/home/ann/*.doc" << true << 0 << 0 << "/e";
        QTest::newRow("title cancelled") << "/home/ann/a.doc" << false << 1 << 0 << "/e";
        QTest::newRow("name a record cannot hold") << "/home/ann/a\tb.doc" << true << 0 << 1 << "/e";
        // A tab typed or pasted into the preferences' path, or written
        // into Corvana.ini by hand, would split the contact's fields.
        QTest::newRow("program path a record cannot hold") << "/home/ann/a.doc" << true << 0 << 1 << "/opt/my\tapps/e";
    }
    void stepsLeftOrRefusedChangeNothing()
    {
        QFETCH(QString, file);
        QFETCH(bool, titleGiven);
        QFETCH(int, titlesAsked);
        QFETCH(int, boxesShown);
        QFETCH(QString, programPath);
        folder->writeSettings("[Programs]\n0_Prog=Notepad\n0_Path=" + programPath + "\n");
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {})}));
        clickEntry(window.get(), "Ann");
        dialogs->fileAnswers.enqueue(file);
        // When titleGiven is false, an empty optional is queued, which answers the prompt as
        // cancelled.
        dialogs->inputAnswers.enqueue(titleGiven ? std::optional<QString>("Letter") : std::nullopt);
        rightClickList();
        choose("mnuProgram(0)");
        QCOMPARE(dialogs->fileRequests.size(), 1);
        // For this program entry the file dialog starts on *.* with filter 5.
        QCOMPARE(dialogs->fileRequests[0].initialName, QString("*.*"));
        QCOMPARE(dialogs->fileRequests[0].filterIndex, 5);
        QCOMPARE(dialogs->inputs.size(), titlesAsked);
        QCOMPARE(dialogs->boxes.size(), boxesShown);
        QCOMPARE(listed(), QStringList());
        QCOMPARE(storedAssociations("Ann"), QStringList());
    }

    void enterOrSpaceOpensTheFileWithTheFocus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    }
    void enterOrSpaceOpensTheFileWithTheFocus()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        RecordingProgram viewer(folder->path("programs"), "viewer");
        folder->writeSettings("[Programs]\n0_Prog=Viewer\n0_Path=" + viewer.path() + "\n");
        window = startOn(folder->writeRolodex(
            "a.crv", {contact("Ann", {"Letter", viewer.path() + " /x.doc", "Sheet", viewer.path() + " /y.xls"})}));
        // The first contact is shown on start, so Ann's associations are in the list without a
        // click.
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Ann"));
        tabTo(list());
        // Down moves the current row from 0 to 1, the Sheet pair, whose file is /y.xls.
        pressKey(window.get(), Qt::Key_Down);
        QCOMPARE(list()->currentRow(), 1);
        pressKey(window.get(), key, modifiers);
        QTRY_VERIFY(viewer.hasRun());
        QCOMPARE(viewer.arguments(), QStringList{"/y.xls"});
        // The key opened the file; it did not move on to the Name box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list()));
        QCOMPARE(dialogs->boxes.size(), 0);
    }

    void aFileNameEndingInASpaceOpensThatFile()
    {
        RecordingProgram viewer(folder->path("programs"), "viewer");
        folder->writeSettings("[Programs]\n0_Prog=Viewer\n0_Path=" + viewer.path() + "\n");
        const QString file = folder->writeRolodex("a.crv", {contact("Ann", {}), contact("Bob", {})});
        window = startOn(file);
        // Another file has the same name without the space.
        const QString document = folder->path("Letter.doc ");
        // Both files exist, so using the name without its trailing space would reach the other
        // file instead of failing.
        QFile(document).open(QIODevice::WriteOnly);
        QFile(folder->path("Letter.doc")).open(QIODevice::WriteOnly);
        dialogs->fileAnswers.enqueue(document);
        dialogs->inputAnswers.enqueue(QString("Letter"));
        // Alt+A and Return run the first entry of that menu, which takes the queued file and
        // title.
        chooseFromMenuBar(Qt::Key_A, std::nullopt);
        const QString commandLine = viewer.path() + " " + document;
        QCOMPARE(storedAssociations("Ann"), QStringList({"Letter", commandLine}));

        // Shown afresh and written back, then saved and read again, the
        // name keeps its space.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // F3, then Tab to the name list, End and Home leave Ann and come back to her, so her
        // record is shown again.
        pressKey(window.get(), Qt::Key_F3);
        tabTo(nameListView(window.get()));
        pressKey(window.get(), Qt::Key_End);
        pressKey(window.get(), Qt::Key_Home);
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Ann"));
        replaceText(box(window.get(), "txtComment"), "seen");
        moveMouseOver(nameListView(window.get())->viewport());
        // After the comment edit and the mouse move over the name list, the stored command line
        // must still end in the space.
        QCOMPARE(storedAssociations("Ann").value(1), commandLine);
        QVERIFY(window->close());
        // Closing saves the file, and Ann's line must end with the command line, space included.
        QVERIFY(CorvanaFolder::readLines(file).value(0).endsWith(commandLine));

        // A fresh window reads the saved file. Return on the list must pass "Letter.doc " to the
        // viewer with its space.
        window = startOn(file);
        tabTo(list());
        pressKey(window.get(), Qt::Key_Return);
        QTRY_VERIFY(viewer.hasRun());
        QCOMPARE(viewer.arguments(), QStringList{document});
        QCOMPARE(dialogs->boxes.size(), 0);
    }

    void associatingWithoutANameSaysSoBeforeAskingForTheFile()
    {
        folder->writeSettings("[Programs]\n0_Prog=Notepad\n0_Path=/e\n");
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {})}));
        pressKey(window.get(), Qt::Key_F3);
        // Spaces are no name either.
        typeInto(box(window.get(), "txtName"), "   ");
        // These answers are queued but not used: the box comes before any file or title is asked
        // for.
        dialogs->fileAnswers.enqueue(folder->path("a.doc"));
        dialogs->inputAnswers.enqueue(QString("Letter"));
        chooseFromMenuBar(Qt::Key_A, std::nullopt);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text, QString("To associate a file, show a contact or type a name first."));
        // The box title carries the program entry's name in capitals.
        QCOMPARE(dialogs->boxes[0].title, QString("Associate NOTEPAD"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Exclamation);
        QCOMPARE(dialogs->fileRequests.size(), 0);
        QCOMPARE(dialogs->inputs.size(), 0);
        QCOMPARE(listed(), QStringList());

        // A new name typed on the empty panel is a contact to store.
        replaceText(box(window.get(), "txtName"), "Bob");
        chooseFromMenuBar(Qt::Key_A, std::nullopt);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(storedAssociations("Bob"), QStringList({"Letter", "/e " + folder->path("a.doc")}));
    }

    void menuKeyAndShiftF10OpenTheAssociationMenus_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("context-menu key") << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void menuKeyAndShiftF10OpenTheAssociationMenus()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        folder->writeSettings("[Programs]\n0_Prog=Viewer\n0_Path=/e\n");
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {"Letter", "/e /b", "Sheet", "/s /c"})}));
        tabTo(list());
        // Tab reaches the list with row 0 current, and Down moves to row 1, the Sheet pair.
        pressKey(window.get(), Qt::Key_Down);

        // With an association chosen: the menu of the frame, Rename and
        // Delete, chosen by their letters.
        dialogs->inputAnswers.enqueue(QString("Table"));
        pressKey(window.get(), key, modifiers);
        QCOMPARE(popup(), control<QMenu>(window.get(), "mnuProgramit"));
        // R chooses Rename. The prompt shows Sheet, and the queued Table replaces it.
        QTest::keyClick(popup(), Qt::Key_R);
        QVERIFY(!popup());
        QCOMPARE(dialogs->inputs.size(), 1);
        QCOMPARE(dialogs->inputs[0].defaultText, QString("Sheet"));
        QCOMPARE(storedAssociations("Ann"), QStringList({"Letter", "/e /b", "Table", "/s /c"}));

        // After the rename the current row is 0 again, so D with Yes queued removes the Letter
        // pair and leaves Table.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list()->setFocus();
        pressKey(window.get(), key, modifiers);
        QTest::keyClick(popup(), Qt::Key_D);
        QCOMPARE(storedAssociations("Ann"), QStringList({"Table", "/s /c"}));

        // With none chosen: the list's own menu, Associate.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        list()->setFocus();
        // Control+Space takes the selection away, so the key opens the list's menu instead of the
        // frame's.
        pressKey(window.get(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(list()->selectedItems().isEmpty());
        pressKey(window.get(), key, modifiers);
        QCOMPARE(popup(), control<QMenu>(window.get(), "mnuAssocProg"));
        QTest::keyClick(popup(), Qt::Key_Escape);

        // Without a name, no menu, as with the right button.
        replaceText(box(window.get(), "txtName"), "");
        list()->setFocus();
        pressKey(window.get(), key, modifiers);
        QVERIFY(!popup());
    }

    void failedStartShowsBothBoxes()
    {
        // The program path does not exist, so the start fails. Minimize=True is set to show that a
        // failed start does not minimise.
        folder->writeSettings("[Screen]\nMinimize=True\n[Programs]\n0_Prog=Edit\n0_Path=C:\\APPS\\EDIT.EXE\n");
        const QString line = "C:\\APPS\\EDIT.EXE c:\\docs\\letter.doc";
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {"Letter", line})}));
        clickEntry(window.get(), "Ann");
        clickAssociation(0, true);
        // Two Critical boxes follow: one titled Error with some text, then one titled Problem with
        // this syntax that shows the command line.
        QCOMPARE(dialogs->boxes.size(), 2);
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Critical);
        QVERIFY(!dialogs->boxes[0].text.isEmpty());
        QCOMPARE(dialogs->boxes[1].title, QString("Problem with this syntax"));
        QCOMPARE(dialogs->boxes[1].text, line);
        QCOMPARE(dialogs->boxes[1].icon, MessageIcon::Critical);
        QVERIFY(!window->isMinimized());
        QVERIFY(!platform::mousePointer().isHourglass());
        // The failed start leaves the association stored as it was.
        QCOMPARE(storedAssociations("Ann"), QStringList({"Letter", line}));
    }

    void statusTextsOverTheListAndItsFrame()
    {
        window = startOn(folder->writeRolodex("a.crv", {contact("Ann", {"Letter", "/e /x"})}));
        auto *status = control<StatusPanel>(window.get(), "txtStat");
        // Hovering over the list and over the bare part of the frame each sets its own status
        // text.
        moveMouseOver(list()->viewport());
        QCOMPARE(status->statusText(), QString("Mouse Right Click to Add an Association..."));
        moveMouseOver(frame(), bareFramePoint());
        QCOMPARE(status->statusText(), QString("Mouse Right Click to see Association menu..."));
    }
};

// Registers Qt::KeyboardModifiers so that data columns of that type can be added and fetched.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

QTEST_MAIN(tst_Associations)
#include "tst_associations.moc"

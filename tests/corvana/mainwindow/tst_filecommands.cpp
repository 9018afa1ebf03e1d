/*
 * Tests the main window's File menu and how the window switches between having a rolodex file open
 * and having none. Each test starts a window through the fixture, either on a command-line file or
 * through the launcher. Answers for message boxes and file dialogs are queued on `dialogs` before
 * the action that asks for them, and every box shown is recorded for the checks. Results are read
 * from menu items, named controls, the session's NoFileOpen flag and the file's lines on disk.
 * RecordingPointer logs each pointer shape change together with the number of boxes shown so far.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/settings/Settings.h"
#include "corvana/support/small_file_system.h"
#include "platform/FocusRing.h"
#include "platform/MousePointer.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <cerrno>

using platform::MessageAnswer;
using platform::MessageIcon;
using platform::RecordingDialogs;

namespace {

// Each change of the pointer's shape, with how many boxes had been shown.
class RecordingPointer : public platform::PointerDisplay {
public:
    // Registers itself as the global pointer display for its whole lifetime, so each hourglass or
    // default shape requested while it exists is logged in `shapes`.
    explicit RecordingPointer(const RecordingDialogs &boxes)
        : m_boxes(boxes)
    {
        // Only one display is set at a time, so a second RecordingPointer alive at once would take
        // over and the first's destructor would clear it.
        platform::mousePointer().setDisplay(this);
    }
    // Clears the global display so nothing calls into a destroyed object; the pointer must
    // therefore be destroyed before any later display is set.
    ~RecordingPointer() override { platform::mousePointer().setDisplay(nullptr); }
    // A copy would unregister the display in its own destructor while the original still expects
    // to receive calls.
    Q_DISABLE_COPY_MOVE(RecordingPointer)

    void showHourglass() override { shapes << QStringLiteral("hourglass, boxes %1").arg(m_boxes.boxes.size()); }
    // Pairing each shape with the box count lets a test prove the hourglass was gone before a box
    // appeared: "default, boxes 0" means the reset came first.
    void showDefault() override { shapes << QStringLiteral("default, boxes %1").arg(m_boxes.boxes.size()); }
    QStringList shapes;

private:
    // Held by reference, so the recorder must not outlive the RecordingDialogs it reads.
    const RecordingDialogs &m_boxes;
};

} // namespace

// The File menu and the two states of the main window.
class tst_FileCommands : public MainWindowTest {
    Q_OBJECT

    void trigger(const char *name) { menuItem(window.get(), name)->trigger(); }
    // Returns the menu text including its & mnemonic marker, as in "E&xit" versus "&Close".
    QString caption(const char *name) { return menuItem(window.get(), name)->text(); }

    // Starts without a command line and chooses "Create New File" in the
    // launcher, which asks for `name`.
    void startNew(const QString &name)
    {
        // The answer is queued before the window starts because the launcher's Create button asks
        // for the name during startup.
        dialogs->fileAnswers.enqueue(name);
        window = startWithLauncher(
            [](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdCreate")->click(); });
    }

private slots:
    // Checks every menu item and panel control in the open state, again after Abort closes the
    // file, and again after New opens a fresh one.
    void bothStatesSwitchEveryElement()
    {
        // Two programs and two field captions are written so the association menu and the label
        // texts have known values to compare.
        folder->writeSettings(
            "[Programs]\n0_Prog=Editor\n0_Path=/usr/bin/ed\n1_Prog=Sheets\n1_Path=/usr/bin/sc\n"
            "[Settings]\nField1=Name\nField2=Street\n[Font]\nDefaultFont=DejaVu Sans\nDefaultSize=8\n");
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));

        // Items that must be enabled exactly when a file is open; noFileItems below must be
        // enabled exactly when none is.
        const char *fileItems[] = {"mnuSave",         "mnuImport",        "mnuExport", "mnuPrint",
                                   "mnuAbort",        "mnuAddRecord",     "mnuClear",  "mnuSearchRecord",
                                   "mnuDeleteRecord", "mnuFindDuplicates"};
        const char *noFileItems[] = {"mnuNew", "mnuOpen", "mnuClone", "mnuPreferences"};
        const char *panelControls[] = {"txtName",    "txtComment", "lblName", "lblAddressLine1", "fmeCompany",
                                       "fmeRolodex", "fmeProgram", "lstName", "lstProgram"};
        // Shared by all three states so the open and closed checks stay symmetric; the label texts
        // and fonts from settings must survive both switches.
        auto checkState = [&](bool open) {
            for (const char *name : fileItems)
                QVERIFY2(menuItem(window.get(), name)->isEnabled() == open, name);
            for (const char *name : noFileItems)
                QVERIFY2(menuItem(window.get(), name)->isEnabled() == !open, name);
            for (const char *name : panelControls)
                QVERIFY2(control<QWidget>(window.get(), name)->isEnabled() == open, name);
            QCOMPARE(caption("mnuExit"), open ? QString("&Close") : QString("E&xit"));
            QCOMPARE(session->NoFileOpen, !open);
            // With a file open the association menu lists both configured programs; without one it
            // holds a single entry.
            QCOMPARE(control<QMenu>(window.get(), "mnuAssocProg")->actions().size(), open ? 2 : 1);
            QVERIFY(!control<QMenu>(window.get(), "mnuProgramit")->menuAction()->isVisible());
            QCOMPARE(control<QLabel>(window.get(), "lblAddressLine1")->text(), QString("Street"));
            QVERIFY(control<QLabel>(window.get(), "lblName")->font().bold());
            QVERIFY(!control<QLabel>(window.get(), "lblAddressLine1")->font().bold());
            QCOMPARE(control<QWidget>(window.get(), "txtName")->font().family(), QString("DejaVu Sans"));
            // The toolbar and help stay available in both states.
            QVERIFY(menuItem(window.get(), "mnuHelpContents")->isEnabled());
            QVERIFY(control<QWidget>(window.get(), "Toolbar1.Buttons(1)")->isEnabled());
        };
        checkState(true);
        QCOMPARE(menuItem(window.get(), "mnuProgram(1)")->text(), QString("Sheets"));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));

        // The Yes answers Abort's confirmation box so the file is really closed.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        trigger("mnuAbort");
        checkState(false);
        QCOMPARE(menuItem(window.get(), "mnuProgram(0)")->text(), QString("Editor"));

        // New asks for a name through the file dialog, and b.crv does not exist, so no overwrite
        // question is asked.
        dialogs->fileAnswers.enqueue(folder->path("b.crv"));
        trigger("mnuNew");
        checkState(true);
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(),
                 QString("Type in your information, pressing F2 will add it to the Rolodex"));
    }

    // New only reserves the name: the file is written, empty, when it is closed, and that close
    // records it as the last file offered by the launcher.
    void newThenCloseWritesAnEmptyFileAndShowsTheLauncher()
    {
        const QString name = folder->path("new.crv");
        startNew(name);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        const platform::OpenFileRequest request = dialogs->fileRequests[0];
        QCOMPARE(request.title, QString("Create Corvana file"));
        // The dialog must start in the canonical form of the test folder, so symlinked temporary
        // paths compare equal.
        QCOMPARE(request.initialFolder, QDir(folder->path(".")).canonicalPath());
        QCOMPARE(request.defaultExtension, QString("crv"));
        QCOMPARE(request.filter, QString("Corvana (*.crv)|*.crv"));
        QCOMPARE(request.initialName, QString());
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + name + "]");
        // Nothing is written until the file is closed.
        QVERIFY(!QFile::exists(name));
        QVERIFY(box(window.get(), "txtName")->hasFocus());

        QString offered;
        QString offeredInFull;
        // The handler runs when Close brings up the launcher; it records the last-file button and
        // picks Open, whose effect is checked after the timer fires.
        whenLauncherShows(window.get(), [&offered, &offeredInFull](frmAction *launcher) {
            offered = control<QPushButton>(launcher, "Stat")->text();
            offeredInFull = control<QPushButton>(launcher, "Stat")->toolTip();
            control<QAbstractButton>(launcher, "cmdOpen")->click();
        });
        trigger("mnuExit");
        QVERIFY(QFile::exists(name));
        // A new file closed with no records is written with zero bytes.
        QCOMPARE(QFileInfo(name).size(), 0);
        QCOMPARE(GetLastFile(), name);
        // A long path keeps its start and its file name on the button and
        // is whole in the tooltip.
        QVERIFY(offered.startsWith("Open last file: /"));
        QVERIFY(offered.endsWith("/new.crv"));
        QVERIFY(offeredInFull.contains(name));
        // The launcher's choice runs from the timer: Open asks for a file.
        QVERIFY(waitForTimer(window.get()));
        QCOMPARE(dialogs->fileRequests.last().title, QString("Open Corvana file"));
        QVERIFY(session->NoFileOpen);
        QCOMPARE(caption("mnuExit"), QString("E&xit"));
    }

    // Both rows give New an answer that yields no file: an empty name and a wildcard pattern.
    void newWithoutANameCreatesNothing_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "";
        QTest::newRow("wildcard") << "*.crv";
    }
    void newWithoutANameCreatesNothing()
    {
        QFETCH(QString, answer);
        // No confirmation is queued because no existing file is involved; the only box expected is
        // the information message.
        startNew(answer);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text, QString("No new file created."));
        QCOMPARE(dialogs->boxes[0].title, QString("Message"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Information);
        QVERIFY(session->NoFileOpen);
        QCOMPARE(window->windowTitle(), QString("Corvana Version 2.0"));

        // Open without a name says nothing.
        dialogs->clearShown();
        dialogs->fileAnswers.enqueue(answer);
        trigger("mnuOpen");
        QVERIFY(dialogs->boxes.isEmpty());
        QVERIFY(session->NoFileOpen);
    }

    // The same existing file is offered to New; Yes replaces it and No keeps both of its lines and
    // leaves no file open.
    void newOnAnExistingFileAsksFirst_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("replace") << MessageAnswer::Yes;
        QTest::newRow("keep") << MessageAnswer::No;
    }
    void newOnAnExistingFileAsksFirst()
    {
        QFETCH(MessageAnswer, answer);
        // Two records are written so a kept file is told apart from a replaced one by its line
        // count.
        const QString existing = folder->writeRolodex("old.crv", {record({"Ann"}), record({"Bob"})});
        dialogs->answers.enqueue(answer);
        startNew(existing);
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Question);
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QVERIFY(dialogs->boxes[0].text.contains(existing));
        // Answering No leaves the window with no file, Yes opens the name as a new, empty rolodex.
        QCOMPARE(session->NoFileOpen, answer == MessageAnswer::No);
        if (answer == MessageAnswer::No) {
            QCOMPARE(dialogs->boxes.last().text, QString("No new file created."));
            QCOMPARE(CorvanaFolder::readLines(existing).size(), 2);
            return;
        }
        QCOMPARE(listedNames(window.get()), QStringList());
        window->close();
        // The old contents are only overwritten when the window closes, leaving an empty file.
        QCOMPARE(CorvanaFolder::readLines(existing), QStringList());
    }

    // Opening a name that does not exist reports an error but keeps that name open, so work typed
    // afterwards is saved there.
    void openOfAMissingFileStaysOpenOnThatName()
    {
        const QString missing = folder->path("missing.crv");
        dialogs->fileAnswers.enqueue(missing);
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY(dialogs->boxes[0].text.endsWith("- Error with getting file " + missing));
        QVERIFY(!session->NoFileOpen);
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + missing + "]");
        typeInto(box(window.get(), "txtName"), "Zoe");
        // F2 adds the typed entry; the saved line then carries the name followed by thirteen empty
        // fields.
        pressKey(window.get(), Qt::Key_F2);
        trigger("mnuSave");
        QCOMPARE(CorvanaFolder::readLines(missing),
                 QStringList({record({"Zoe", "", "", "", "", "", "", "", "", "", "", "", "", ""})}));
    }

    // Loading a binary copy of /bin/true triggers a Yes/No box naming the file; only Yes loads it,
    // and with No the bytes must stay unchanged even after closing.
    void aFileThatIsNotTextIsLoadedOnlyOnYes_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<bool>("yes");
        QTest::newRow("Open, No") << false << false;
        QTest::newRow("command line, No") << true << false;
        QTest::newRow("command line, Yes") << true << true;
    }
    void aFileThatIsNotTextIsLoadedOnlyOnYes()
    {
        QFETCH(bool, commandLine);
        QFETCH(bool, yes);
        const QString program = folder->path("x.crv");
        // A copy is used so the program itself is never touched, and its original bytes are kept
        // to compare after closing.
        QVERIFY(QFile::copy("/bin/true", program));
        QFile original("/bin/true");
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();

        // Exactly one answer is queued because the file check must show exactly one box.
        dialogs->answers.enqueue(yes ? MessageAnswer::Yes : MessageAnswer::No);
        if (commandLine) {
            window = startOn(program);
        } else {
            dialogs->fileAnswers.enqueue(program);
            window = startWithLauncher(
                [](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        }
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY2(dialogs->boxes[0].text.contains(program), qPrintable(dialogs->boxes[0].text));
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QCOMPARE(session->NoFileOpen, !yes);
        if (yes) {
            QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + program + "]");
            return;
        }
        QCOMPARE(window->windowTitle(), QString("Corvana Version 2.0"));
        QCOMPARE(listedNames(window.get()), QStringList());
        // Closing with no file open must not write anything, which the byte comparison below
        // proves.
        window->close();
        QFile after(program);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == bytes);
    }

    // Ctrl+S rewrites the unchanged record, keeps the status at "Ready..." and records the file as
    // the last one used.
    void saveNowRecordsTheLastFile()
    {
        const QString file = folder->writeRolodex("a.crv", {record({"Ann", "Old Street"})});
        window = startOn(file);
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({record({"Ann", "Old Street"})}));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));
        QCOMPARE(GetLastFile(), file);
    }

    // After deleting Bob, a declined abort keeps the change in memory; a confirmed abort drops it
    // without writing, so the file keeps both lines.
    void abortLeavesTheFileUntouched()
    {
        const QString file = folder->writeRolodex("a.crv", {record({"Ann"}), record({"Bob"})});
        window = startOn(file);
        clickEntry(window.get(), "Bob");
        dialogs->answers.enqueue(MessageAnswer::Yes);
        // F8 asks before deleting the selected entry, answered by the Yes queued just above.
        pressKey(window.get(), Qt::Key_F8);

        dialogs->answers.enqueue(MessageAnswer::No);
        trigger("mnuAbort");
        QCOMPARE(dialogs->boxes.last().text, QString("Are you sure that you want to abort your changes?"));
        QCOMPARE(dialogs->boxes.last().title, QString("Abort"));
        QVERIFY(!session->NoFileOpen);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann"}));

        dialogs->answers.enqueue(MessageAnswer::Yes);
        trigger("mnuAbort");
        QVERIFY(session->NoFileOpen);
        QCOMPARE(listedNames(window.get()), QStringList());
        QVERIFY(!nameListView(window.get())->isEnabled());
        // The title still names the aborted file even though none is open.
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + file + "]");
        QCOMPARE(window->rolodex()->TotalRecords(), 0);
        // Closing the window now saves nothing; Exit, too, ends the program
        // without saving.
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        window->close();
        QCOMPARE(unloaded.size(), 1);
        QCOMPARE(CorvanaFolder::readLines(file).size(), 2);
        // Shown again so the File menu can be used for the second exit.
        window->show();
        trigger("mnuExit");
        QCOMPARE(unloaded.size(), 2);
        QVERIFY(!window->isVisible());
        QCOMPARE(CorvanaFolder::readLines(file).size(), 2);
    }

    // Keyboard shortcuts within the File menu: a letter shared by two items goes to the enabled
    // one, and a letter held only by disabled items is ignored.
    void anUnavailableItemLeavesItsLetterToTheOther()
    {
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        // Alt+F, C: "Clone" is unavailable while a file is open, so C is
        // "Close", which saves and shows the launcher.
        bool launcherShown = false;
        whenLauncherShows(window.get(), [&launcherShown](frmAction *launcher) {
            launcherShown = true;
            // Quitting from the launcher ends the handler so the test can check the state Close
            // left behind.
            launcher->QuitProgram();
        });
        pressKey(window.get(), Qt::Key_F, Qt::AltModifier);
        // Alt+F opens the File menu as the active popup, which receives the letter keys.
        auto *fileMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(fileMenu);
        QTest::keyClick(fileMenu, Qt::Key_C);
        QVERIFY(launcherShown);
        QVERIFY(session->NoFileOpen);

        // Without a file, P is "Preferences": "Print" is unavailable.
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        bool preferencesShown = false;
        whenModalShows(window.get(), "frmPrefer", [&preferencesShown](QDialog *dialog) {
            preferencesShown = true;
            dialog->close();
        });
        pressKey(window.get(), Qt::Key_F, Qt::AltModifier);
        fileMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(fileMenu);
        QTest::keyClick(fileMenu, Qt::Key_P);
        QVERIFY(preferencesShown);
        // A letter only unavailable items carry does nothing.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        pressKey(window.get(), Qt::Key_F, Qt::AltModifier);
        fileMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // The highlighted item is kept so that S can be shown to change neither the open menu nor
        // the highlight.
        QAction *active = fileMenu->activeAction();
        QTest::keyClick(fileMenu, Qt::Key_S);
        QCOMPARE(QApplication::activePopupWidget(), fileMenu);
        QCOMPARE(fileMenu->activeAction(), active);
        // Escape closes the menu; no box may have appeared from any of the keys.
        QTest::keyClick(fileMenu, Qt::Key_Escape);
        QVERIFY(dialogs->boxes.isEmpty());
    }

    // Labels and frame titles disabled after Abort must still be drawn dark enough to read.
    void captionsStayReadableWithoutAFile()
    {
        folder->writeSettings("[Settings]\nField1=Name\nField6=Telephone\n");
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        // Answers the confirmation that the menu item chosen by A asks for; NoFileOpen afterwards
        // shows the file was closed.
        dialogs->answers.enqueue(MessageAnswer::Yes);
        pressKey(window.get(), Qt::Key_F, Qt::AltModifier);
        auto *fileMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(fileMenu);
        QTest::keyClick(fileMenu, Qt::Key_A);
        QVERIFY(session->NoFileOpen);

        // The darkest point of a caption must stand out from the grey face
        // (192, 192, 192), as it does in the print window.
        const auto darkest = [](QWidget *widget, QRect area) {
            const QImage image = widget->grab(area).toImage();
            int lightness = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    lightness = std::min(lightness, QColor(image.pixel(x, y)).lightness());
            return lightness;
        };
        auto *telephone = control<QLabel>(window.get(), "lblTelephone");
        QVERIFY(!telephone->isEnabled());
        QCOMPARE(telephone->text(), QString("Telephone"));
        QVERIFY2(darkest(telephone, telephone->rect()) <= 130,
                 qPrintable(QString::number(darkest(telephone, telephone->rect()))));
        auto *frame = control<QGroupBox>(window.get(), "fmeCompany");
        QVERIFY(!frame->isEnabled());
        // The title stands in the frame's top strip, left of its middle.
        const QRect title(0, 0, frame->width() / 2, frame->fontMetrics().height());
        QVERIFY2(darkest(frame, title) <= 130, qPrintable(QString::number(darkest(frame, title))));
    }

    // Each row packs its key and modifiers into one int, so Ctrl+P and F5 share a single column.
    void theFocusStaysVisibleAndComesBackAfterAWindow_data()
    {
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<int>("key");
        QTest::newRow("print") << "frmPrint" << int(Qt::Key_P | Qt::ControlModifier);
        QTest::newRow("search") << "frmSearch" << int(Qt::Key_F5);
    }
    void theFocusStaysVisibleAndComesBackAfterAWindow()
    {
        QFETCH(QString, dialogName);
        QFETCH(int, key);
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann", "", "", "", "", "030 1234"})}));
        FieldBox *telephone = box(window.get(), "txtTelephone");
        // Capped at ten presses so a focus order that never reaches the telephone box ends in the
        // compare failure rather than an endless loop.
        for (int presses = 0; presses < 10 && QApplication::focusWidget() != telephone; ++presses)
            pressKey(window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(telephone));
        // The focus ring must be drawn on the focused box itself, not just focus be set there.
        QCOMPARE(platform::focusRingTarget(), static_cast<QWidget *>(telephone));

        bool shown = false;
        whenModalShows(window.get(), dialogName, [&shown](QDialog *dialog) {
            shown = true;
            // Rejects the dialog even when a check returns early from the handler, so the modal
            // dialog always ends and the test cannot hang.
            const auto leave = qScopeGuard([dialog] { dialog->reject(); });
            // Active, as a desktop makes it, the window has a control marked.
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QVERIFY(platform::focusRingTarget());
            QCOMPARE(platform::focusRingTarget()->window(), static_cast<QWidget *>(dialog));
            // Escape goes to the focused control when there is one, otherwise to the dialog.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
        });
        // Splits the packed value: for Ctrl+P the inverted mask leaves Key_P and the mask leaves
        // ControlModifier; F5 carries no modifier bits, so no modifier is pressed.
        pressKey(window.get(), key & ~Qt::KeyboardModifierMask, Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
        QVERIFY(shown);
        // Focus comes back through queued events after the dialog closes, so the compare is
        // retried until it settles.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(telephone));
        QCOMPARE(platform::focusRingTarget(), static_cast<QWidget *>(telephone));
        QVERIFY(dialogs->boxes.isEmpty());
    }

    // A list with no items still shows a focus ring, drawn on its parent's face around the list.
    void anEmptyListShowsItHasTheFocus()
    {
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        auto *associations = control<QListWidget>(window.get(), "lstProgram");
        QCOMPARE(associations->count(), 0);
        for (int presses = 0; presses < 20 && QApplication::focusWidget() != associations; ++presses)
            pressKey(window.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(associations));
        QCOMPARE(platform::focusRingTarget(), static_cast<QWidget *>(associations));
        // A dark ring just outside the list, on the grey face of its frame.
        const QRect around = associations->geometry().adjusted(-2, -2, 2, 2);
        const QImage face = associations->parentWidget()->grab(around).toImage();
        // Samples the top middle, left middle and right middle edge pixels; each must be darker
        // than lightness 100.
        for (const QPoint &point :
             {QPoint(face.width() / 2, 0), QPoint(0, face.height() / 2), QPoint(face.width() - 1, face.height() / 2)})
            QVERIFY2(QColor(face.pixel(point)).lightness() < 100, qPrintable(QColor(face.pixel(point)).name()));
    }

    // The toolbar's first-index button behaves as Close with a file open, saving unsaved panel
    // edits, and as Exit without one.
    void toolbarCloseIsExitClose()
    {
        const QString file = folder->writeRolodex("a.crv", {record({"Ann"})});
        window = startOn(file);
        replaceText(box(window.get(), "txtAddressLine1"), "unsaved panel edit");
        // The launcher is quit at once, so pressing the button runs through to unloading the
        // window.
        whenLauncherShows(window.get(), [](frmAction *launcher) { launcher->QuitProgram(); });
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(1)"), Qt::LeftButton);
        // The launcher's Exit unloads the window, which ends the program.
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!window->isVisible());
        // The second tab-separated field holds the address line; value() gives an empty string for
        // a missing line or field, so the compare fails cleanly.
        QCOMPARE(CorvanaFolder::readLines(file).value(0).split('\t').value(1), QString("unsaved panel edit"));
        QVERIFY(session->NoFileOpen);
        // The window's timer must be stopped once the file is closed and the window unloaded.
        QVERIFY(!window->findChild<QTimer *>("Timer1")->isActive());
        QVERIFY(dialogs->boxes.isEmpty());
        // Without a file, the same button ends the program.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(1)"), Qt::LeftButton);
        QCOMPARE(unloaded.size(), 2);
        QVERIFY(!window->isVisible());
        QVERIFY(dialogs->boxes.isEmpty());
    }

    // A failed save is reported with the system's error text, shows no hourglass while the box is
    // up, leaves the file unchanged and keeps it open.
    void saveNowThatCannotWriteSaysSo()
    {
        // The file is as Corvana read it, so the save goes straight to
        // writing, and the file size limit stops it there (even for root).
        const QString file = folder->writeRolodex("a.crv", {record({"Ann", "Main Street 1"}), record({"Bob"})});
        window = startOn(file);
        const QStringList before = CorvanaFolder::readLines(file);
        typeInto(box(window.get(), "txtAddressLine1"), " edited");
        dialogs->clearShown();
        // Created after clearShown so the logged box counts start from zero.
        RecordingPointer pointer(*dialogs);
        {
            // The limit lasts only for this block; once it ends the second save has room again.
            const FileSizeLimit small(16);
            QVERIFY(small.isActive());
            trigger("mnuSave");
        }
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("The file was not saved."));
        QCOMPARE(dialogs->boxes.size(), 1);
        // EFBIG is the error a write beyond the file size limit raises, and its text starts the
        // message.
        QCOMPARE(dialogs->boxes[0].text, qt_error_string(EFBIG) + "- Error with saving file " + file);
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Critical);
        // The hourglass is gone before the box asks for the user's attention.
        QCOMPARE(pointer.shapes, QStringList({"hourglass, boxes 0", "default, boxes 0"}));
        QCOMPARE(CorvanaFolder::readLines(file), before);
        QVERIFY(!session->NoFileOpen);

        // With room again, Save Now writes and says so.
        trigger("mnuSave");
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));
        // Still one box: a successful save adds none.
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY(CorvanaFolder::readLines(file) != before);
    }

    // Loading shows the hourglass and resets it before any box, both for a large file and one that
    // cannot be read.
    void openingAFileShowsTheHourglassWhileItLoads()
    {
        QStringList records;
        // 250 zero-padded names give a file large enough to load through the hourglass path, with
        // names that sort in order.
        for (int i = 0; i < 250; ++i)
            records << record({QStringLiteral("Name %1").arg(i, 3, 10, QLatin1Char('0')), "Town"});
        const QString file = folder->writeRolodex("many.crv", records);
        RecordingPointer pointer(*dialogs);
        window = startOn(file);
        QCOMPARE(pointer.shapes, QStringList({"hourglass, boxes 0", "default, boxes 0"}));
        // The pointer itself must also be back to the default shape, not just the log.
        QVERIFY(!platform::mousePointer().isHourglass());
        QCOMPARE(listedNames(window.get()).size(), 250);
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));

        // A file that cannot be read: the box comes once the hourglass is gone.
        window.reset();
        pointer.shapes.clear();
        const QString missing = folder->path("missing.crv");
        window = startOn(missing);
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY(dialogs->boxes[0].text.endsWith("- Error with getting file " + missing));
        QCOMPARE(pointer.shapes, QStringList({"hourglass, boxes 0", "default, boxes 0"}));
    }

    // Removing the file's folder makes the save on Exit fail; the file then stays open with its
    // edit until the folder exists again.
    void failedSaveOnCloseKeepsTheFileOpen()
    {
        const QString folderPath = folder->path("gone");
        QDir().mkpath(folderPath);
        const QString file = folderPath + "/a.crv";
        QFile::copy(folder->writeRolodex("a.crv", {record({"Ann"})}), file);
        window = startOn(file);
        typeInto(box(window.get(), "txtAddressLine1"), " edited");
        // Deleted after loading so reading succeeded and only the later write fails.
        QDir(folderPath).removeRecursively();

        trigger("mnuExit");
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY(dialogs->boxes[0].text.contains("- Error with saving file " + file));
        QVERIFY(!session->NoFileOpen);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann"}));

        // Closing the window fails the same way and keeps it open, contacts and edit included.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(window->rolodex()->GetAddress("Ann").split('\t').value(1), QString(" edited"));

        // Recreating the folder lets the next close save and succeed.
        QDir().mkpath(folderPath);
        QVERIFY(window->close());
        QCOMPARE(CorvanaFolder::readLines(file).value(0).split('\t').value(1), QString(" edited"));
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_FileCommands)
#include "tst_filecommands.moc"

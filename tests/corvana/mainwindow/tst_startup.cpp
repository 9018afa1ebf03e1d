/*
 * Drives the main window from its construction through Start, the launcher, closing and the help
 * window, checking the title, the listed names, the session's fields and what the fixture's
 * dialogs recorded. A test either hands frmMain a file path (the constructor or startOn) or goes
 * through the launcher, where a callback given to whenLauncherShows or startWithLauncher acts on
 * the frmAction once it is shown. Timer1 carries out the launcher's chosen action after the window
 * is visible, so file checks come after waitForTimer or a start helper. Message boxes and file
 * requests are read back from dialogs->boxes and dialogs->fileRequests, never from real windows.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/settings/Settings.h"
#include "platform/FocusRing.h"
#include "platform/HelpWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using platform::MessageIcon;
using platform::RecordingDialogs;

// From the program's start to the first action, the launcher, the unload
// and help.
class tst_Startup : public MainWindowTest {
    Q_OBJECT

private slots:
    void commandLineOpensTheFileWithoutTheLauncher()
    {
        // 250 records written from "Contact 250" down to "Contact 001". The number is zero-padded
        // to three digits, so 7 becomes "007". The file starts with 250, so "Contact 001" being
        // the first one selected shows the list is sorted rather than kept in file order.
        QStringList lines;
        for (int i = 250; i > 0; --i)
            lines << record({QString("Contact %1").arg(i, 3, 10, QLatin1Char('0')), "Street"});
        // The space in the name checks that the path given at start is used whole.
        const QString file = folder->writeRolodex("with space.crv", lines);
        bool launcherShown = false;
        window = std::make_unique<frmMain>(*session, file);
        // The launcher should not appear when a file is given; if it does, the flag is set and the
        // program is quit so the test cannot hang.
        whenLauncherShows(window.get(), [&launcherShown](frmAction *launcher) {
            launcherShown = true;
            launcher->QuitProgram();
        });
        // Building the window starts nothing.
        QVERIFY(!window->isVisible());
        // Before Start the session holds no launcher action.
        QCOMPARE(session->LauncherAction, qint16(ActionNone));
        window->Start();
        // The file is opened by the timer, after the window is shown.
        QCOMPARE(window->windowTitle(), QString("Corvana Version 2.0"));
        QVERIFY(window->isVisible());
        QVERIFY(session->NoFileOpen);
        // With a path given, Start sets the action to open the current file in place of showing
        // the launcher, while NoFileOpen is still true.
        QCOMPARE(session->LauncherAction, qint16(ActionOpenCurrentFile));
        QVERIFY(waitForTimer(window.get()));
        // Only once the timer has run does the title carry the file path in brackets.
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + file + "]");
        QCOMPARE(listedNames(window.get()).size(), 250);
        QCOMPARE(selectedNames(window.get()), QStringList({"Contact 001"}));
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Contact 001"));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));
        QVERIFY(!launcherShown);
        // Opening a well-formed file raises no message box.
        QVERIFY(dialogs->boxes.isEmpty());
        // The timer does not reset the action.
        QCOMPARE(session->LauncherAction, qint16(ActionOpenCurrentFile));
    }

    void quotedPathIsTakenAsItStands()
    {
        const QString file = folder->writeRolodex("a.crv", {record({"Ann"})});
        // The quotes become part of the path, so no file by that name exists.
        const QString quoted = '"' + file + '"';
        window = startOn(quoted);
        // CurrentFile and the title keep the quotes; the failed read gives one "Error" box ending
        // with the quoted path, leaves NoFileOpen false and lists no names.
        QCOMPARE(session->CurrentFile, quoted);
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + quoted + "]");
        QCOMPARE(dialogs->boxes.size(), 1);
        QVERIFY(dialogs->boxes[0].text.endsWith("- Error with getting file " + quoted));
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QVERIFY(!session->NoFileOpen);
        QCOMPARE(listedNames(window.get()), QStringList());
    }

    void launcherOffersTheLastFile()
    {
        const QString file = folder->writeRolodex("last.crv", {record({"Ann"})});
        SettingsProblems lastFileProblems;
        // SaveLastFile collects any trouble in lastFileProblems; an empty list means the path was
        // stored for the launcher to offer.
        SaveLastFile(file, lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        QString caption;
        bool enabled = false;
        window = startWithLauncher([&](frmAction *launcher) {
            auto *stat = control<QPushButton>(launcher, "Stat");
            caption = stat->text();
            enabled = stat->isEnabled();
            QCOMPARE(launcher->windowTitle(), QString("Corvana Version 2.0"));
            // With no close button in the flags and close() returning false, the launcher can only
            // be left through its own buttons.
            QVERIFY(!(launcher->windowFlags() & Qt::WindowCloseButtonHint));
            // Closing it any other way is refused.
            QVERIFY(!launcher->close());
            QVERIFY(launcher->isVisible());
            // Stat is the last-file button; clicking it opens that file, as the title and list
            // checks below show.
            stat->click();
        });
        // The temporary folder's path may be too long for the button; the
        // caption then shortens the folder (see the next test).
        QVERIFY(caption == "Open last file: " + file
                || (caption.startsWith("Open last file: /") && caption.endsWith("/last.crv")));
        QVERIFY(enabled);
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + file + "]");
        QCOMPARE(listedNames(window.get()), QStringList({"Ann"}));
    }

    void launcherShortensALongLastFileInItsFolder()
    {
        // Three long folder names make the path wider than the Stat button, which forces the
        // shortened caption.
        const QString deep = folder->path("a folder with a long name/another long folder name/and a third one");
        QVERIFY(QDir().mkpath(deep));
        const QString file = deep + "/customers-2026.crv";
        SettingsProblems lastFileProblems;
        SaveLastFile(file, lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        QString caption;
        QString tip;
        bool fits = false;
        window = startWithLauncher([&](frmAction *launcher) {
            auto *stat = control<QPushButton>(launcher, "Stat");
            caption = stat->text();
            tip = stat->toolTip();
            // fits measures the caption in the button's own font against the button's width.
            fits = stat->fontMetrics().horizontalAdvance(caption) < stat->width();
            control<QAbstractButton>(launcher, "cmdOpen")->click();
        });
        // The shortened caption keeps the path's first four characters and the whole file name,
        // puts a horizontal ellipsis (U+2026) in between, and the full path stays in the tooltip.
        QVERIFY(caption.startsWith("Open last file: " + file.left(4)));
        QVERIFY(caption.endsWith("/customers-2026.crv"));
        QVERIFY(caption.contains(QChar(0x2026)));
        QVERIFY(fits);
        QCOMPARE(tip, file);
    }

    // Each row pairs a launcher button with the number LauncherAction takes when it is clicked, 1
    // to 4.
    void launcherWithoutLastFileAndItsButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("action");
        QTest::newRow("create") << "cmdCreate" << 1;
        QTest::newRow("open") << "cmdOpen" << 2;
        QTest::newRow("clone") << "cmdClone" << 3;
        QTest::newRow("preferences") << "cmdSet" << 4;
    }
    void launcherWithoutLastFileAndItsButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, action);
        QString caption;
        bool enabled = true;
        QString buttonCaption;
        QObject watch;
        // Action 4 opens the preferences window modally; closing it at once lets the test go on.
        whenModalShows(&watch, "frmPrefer", [](QDialog *preferences) { preferences->close(); });
        // The clone window that action 3 opens is cancelled.
        bool cloneShown = false;
        // The clone window is only watched for in the clone row, and cloneShown must stay false in
        // the others.
        if (action == 3) {
            whenModalShows(&watch, "frmClone", [&cloneShown](QDialog *clone) {
                cloneShown = true;
                clone->reject();
            });
        }
        window = startWithLauncher([&](frmAction *launcher) {
            auto *stat = control<QPushButton>(launcher, "Stat");
            caption = stat->text();
            enabled = stat->isEnabled();
            auto *chosen = control<QAbstractButton>(launcher, button);
            buttonCaption = chosen->text();
            QVERIFY(!chosen->icon().isNull());
            chosen->click();
        });
        // With no last file stored, Stat reads "(None)" and is disabled.
        QCOMPARE(caption, QString("(None)"));
        QVERIFY(!enabled);
        QCOMPARE(session->LauncherAction, qint16(action));
        const QStringList captions = {"&Create New File", "&Open Existing File", "&Clone Existing File",
                                      "&Set Preferences"};
        // The action doubles as an index, so action 2 expects captions[1], "&Open Existing File".
        QCOMPARE(buttonCaption, captions[action - 1]);
        // The timer has carried the choice out: New and Open ask for a file.
        QCOMPARE(dialogs->fileRequests.size(), action <= 2 ? 1 : 0);
        QCOMPARE(cloneShown, action == 3);
    }

    // An empty button name means Return goes to the focus the launcher opens with, which is
    // cmdCreate (action 1); "Stat" is the last-file button, action 5.
    void enterInTheLauncherWorksTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("action");
        QTest::newRow("focus as opened") << "" << 1;
        QTest::newRow("open") << "cmdOpen" << 2;
        QTest::newRow("preferences") << "cmdSet" << 4;
        QTest::newRow("last file") << "Stat" << 5;
    }
    void enterInTheLauncherWorksTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, action);
        SettingsProblems lastFileProblems;
        SaveLastFile(folder->writeRolodex("last.crv", {record({"Ann"})}), lastFileProblems);
        QVERIFY(lastFileProblems.isEmpty());
        QString focusedAtStart;
        bool anyDefault = true;
        QObject watch;
        whenModalShows(&watch, "frmPrefer", [](QDialog *preferences) { preferences->close(); });
        window = startWithLauncher([&](frmAction *launcher) {
            launcher->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(launcher));
            focusedAtStart = launcher->focusWidget() ? launcher->focusWidget()->objectName() : QString();
            // No push button may be a default button, or Return would press that one and not the
            // focused button.
            anyDefault = false;
            for (QPushButton *push : launcher->findChildren<QPushButton *>())
                anyDefault = anyDefault || push->isDefault();
            if (!button.isEmpty())
                control<QWidget>(launcher, button)->setFocus();
            QTest::keyClick(launcher->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(focusedAtStart, QString("cmdCreate"));
        QVERIFY(!anyDefault);
        QCOMPARE(session->LauncherAction, qint16(action));
    }

    void theLauncherMarksTheFocusAndTakesItsLetters()
    {
        QStringList marked;
        window = startWithLauncher([&marked](frmAction *launcher) {
            // The guard quits the launcher even when a failed QCOMPARE returns early from the
            // lambda, so startWithLauncher is not left waiting.
            const auto leave = qScopeGuard([launcher] { launcher->QuitProgram(); });
            launcher->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(launcher));
            // Each check requires the focus-ring target to be the widget with the focus, then
            // records its name.
            const auto markedNow = [&marked] {
                QWidget *target = platform::focusRingTarget();
                QCOMPARE(target, QApplication::focusWidget());
                marked << (target ? target->objectName() : QString());
            };
            markedNow();
            // "Create New File" and "Clone Existing File" share C: Alt+C
            // moves between them and Space presses the one with the focus.
            QTest::keyClick(launcher->focusWidget(), Qt::Key_C, Qt::AltModifier);
            QTest::keyClick(launcher->focusWidget(), Qt::Key_C, Qt::AltModifier);
            markedNow();
        });
        // Two Alt+C presses leave the focus on cmdClone without pressing it, or the launcher would
        // have ended the lambda with an action.
        QCOMPARE(marked, QStringList({"cmdCreate", "cmdClone"}));
    }

    void escapeInTheLauncherEndsTheProgram_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        // "E&xit Program" does the same.
        QTest::newRow("Exit Program") << false;
    }
    void escapeInTheLauncherEndsTheProgram()
    {
        QFETCH(bool, escape);
        // An empty path makes Start show the launcher.
        window = std::make_unique<frmMain>(*session, QString());
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        whenLauncherShows(window.get(), [escape](frmAction *launcher) {
            if (escape)
                QTest::keyClick(control<QWidget>(launcher, "cmdOpen"), Qt::Key_Escape);
            else
                control<QAbstractButton>(launcher, "cmdQuit")->click();
        });
        window->Start();
        // The window unloads, and with it the program ends (main() quits).
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!window->isVisible());
        QVERIFY(dialogs->boxes.isEmpty());
        QVERIFY(dialogs->fileRequests.isEmpty());
        // Leaving from the launcher stops Timer1 and writes no Corvana.ini, so no settings are
        // stored.
        QVERIFY(!window->findChild<QTimer *>("Timer1")->isActive());
        QVERIFY(!QFile::exists(folder->path("Corvana.ini")));
    }

    void closeBoxStoresTheContactAndSaves()
    {
        // Records are tab-separated lines; field 1 of the only record starts as "Old".
        const QString file = folder->writeRolodex("a.crv", {record({"Ann", "Old"})});
        window = startOn(file);
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        replaceText(box(window.get(), "txtAddressLine1"), "New");
        QVERIFY(window->close());
        QCOMPARE(unloaded.size(), 1);
        QCOMPARE(CorvanaFolder::readLines(file).value(0).split('\t').value(1), QString("New"));
        QCOMPARE(GetLastFile(), file);
    }

    void closeBoxWithoutAFileWritesNothing()
    {
        // cmdOpen makes a file request that gets no answer, so no file is open when the window is
        // closed.
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        QVERIFY(window->close());
        QVERIFY(!QFile::exists(folder->path("Corvana.ini")));
    }

    void helpShowsTheProgramsHelpPage()
    {
        // The help page is read from the fixture's folder as corvana.html, so a copy from the
        // source tree is put there first.
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_TREE "/docs/corvana.html"), folder->path("corvana.html")));
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        pressKey(window.get(), Qt::Key_F1);
        // No box means the page could be read.
        QCOMPARE(dialogs->boxes.size(), 0);
        QVERIFY(platform::HelpWindow::current());
        QVERIFY(platform::HelpWindow::current()->isVisible());
        QVERIFY(platform::HelpWindow::current()->browser()->toPlainText().contains("Corvana"));
        platform::HelpWindow::current()->close();
    }

    void helpOpensMaximisedAndClosesWithTheMainWindow()
    {
        QVERIFY(QFile::copy(QStringLiteral(SOURCE_TREE "/docs/corvana.html"), folder->path("corvana.html")));
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        pressKey(window.get(), Qt::Key_F1);
        // The QPointer becomes null once the help window is deleted, which the last check waits
        // for.
        QPointer<platform::HelpWindow> help = platform::HelpWindow::current();
        QVERIFY(help);
        QVERIFY(help->windowState() & Qt::WindowMaximized);
        // Help opens maximised and active, with its browser holding the focus.
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTRY_VERIFY(help->isActiveWindow());
        QCOMPARE(help->focusWidget(), static_cast<QWidget *>(help->browser()));

        // Closing the main window takes help with it: no window is left to
        // keep the program running.
        QSignalSpy unloaded(window.get(), &frmMain::unloaded);
        QVERIFY(window->close());
        QCOMPARE(unloaded.size(), 1);
        QVERIFY(!help || !help->isVisible());
        // Every top-level window must be hidden; a failure names the one still visible.
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible(), qPrintable(top->objectName()));
        QTRY_VERIFY(!help);
    }

    void unreadableHelpGetsTheHelpBox()
    {
        // A folder named corvana.html makes the page unreadable, so the menu item shows a Critical
        // "Help" box with some text.
        QVERIFY(QDir().mkpath(folder->path("corvana.html")));
        window = startOn(folder->writeRolodex("a.crv", {record({"Ann"})}));
        menuItem(window.get(), "mnuHelpContents")->trigger();
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Help"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Critical);
        QVERIFY(!dialogs->boxes[0].text.isEmpty());
    }
};

QTEST_MAIN(tst_Startup)
#include "tst_startup.moc"

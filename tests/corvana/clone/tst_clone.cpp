/*
 * Drives the clone window through its controls with the main-window fixture. Message boxes and
 * file dialogs go to the fixture's recording dialogs, whose queued answers are used in order, and
 * the window reads its source from the last file saved in the settings. Tests check the boxes
 * shown, the files left in folders, and clonedFile(), which the main window opens. The last two
 * tests reach the window from the launcher and from the menu.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/clone/frmClone.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using platform::MessageAnswer;
using platform::MessageIcon;

// The clone window: copying a rolodex file and opening the copy.
class tst_Clone : public MainWindowTest {
    Q_OBJECT

    std::unique_ptr<frmClone> clone;

    // A clone window shown on its own, its source box holding `source`.
    void showClone(const QString &source)
    {
        // The window fills its source box from the last file saved, so the file is saved before
        // the window is made.
        SettingsProblems problems;
        SaveLastFile(source, problems);
        QVERIFY(problems.isEmpty());
        clone = std::make_unique<frmClone>();
        clone->show();
        QVERIFY(QTest::qWaitForWindowExposed(clone.get()));
    }
    QLineEdit *text(const char *name) const { return control<QLineEdit>(clone.get(), name); }
    void click(const char *name) { QTest::mouseClick(control<QPushButton>(clone.get(), name), Qt::LeftButton); }
    // Types `target` into the target box and presses OK.
    void cloneTo(const QString &target)
    {
        text("txtTarget")->setText(target);
        click("cmdOK");
    }
    // Hidden files are listed too, so a leftover temporary file with a leading dot would make a
    // comparison fail.
    QStringList filesIn(const QString &path) const { return QDir(path).entryList(QDir::Files | QDir::Hidden); }
    // A folder whose path holds no full stop (the program folder's name
    // holds one, which spares a target in it the extension).
    static std::unique_ptr<QTemporaryDir> plainFolder()
    {
        auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/clone-XXXXXX");
        // qFatal ends the whole test program, not just this test.
        if (!dir->isValid() || dir->path().contains('.'))
            qFatal("no temporary folder without a full stop");
        return dir;
    }

private slots:
    // The base's clean-up, with the clone window going first.
    void cleanup()
    {
        // The clone window is destroyed while the fixture's window, session, dialogs and folder
        // still exist.
        clone.reset();
        window.reset();
        session.reset();
        dialogs.reset();
        folder.reset();
    }

    void windowAndFocusRules()
    {
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"})});
        showClone(source);
        QCOMPARE(clone->windowTitle(), QString("Clone File"));
        QCOMPARE(clone->size(), QSize(433, 121));
        QVERIFY(clone->isModal());
        QCOMPARE(text("txtSource")->text(), source);
        // The source box shows the end of the path, nothing selected.
        QTRY_VERIFY(text("txtSource")->hasFocus());
        // The focus arrives through the event loop, so these checks wait.
        QTRY_VERIFY(!text("txtSource")->hasSelectedText());
        QCOMPARE(text("txtSource")->cursorPosition(), source.size());

        // Tabbing into the empty target box fills in the source's folder.
        QTest::keyClick(text("txtSource"), Qt::Key_Tab);
        // The tab order is the source box, the first browse button, then the target box.
        QTest::keyClick(control<QPushButton>(clone.get(), "cmdBrowse1"), Qt::Key_Tab);
        QVERIFY(text("txtTarget")->hasFocus());
        // The filled text is the source's folder as pathPos() gives it, ending with its separator.
        QCOMPARE(text("txtTarget")->text(), folder->path() + "/");
        QTRY_VERIFY(!text("txtTarget")->hasSelectedText());
        QCOMPARE(text("txtTarget")->cursorPosition(), text("txtTarget")->text().size());
        QTest::keyClicks(text("txtTarget"), "copy");
        QCOMPARE(text("txtTarget")->text(), folder->path() + "/copy");

        // A target that holds text keeps it when it gets the focus again.
        text("txtSource")->setFocus();
        text("txtSource")->setText("/elsewhere/x.crv");
        text("txtTarget")->setFocus();
        QCOMPARE(text("txtTarget")->text(), folder->path() + "/copy");
    }

    void pathPos_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        // pathPos() returns everything up to and including the last backslash, slash or colon.
        QTest::newRow("windows") << "C:\\DATA\\FRIENDS.crv"
                                 << "C:\\DATA\\";
        QTest::newRow("slashes") << "/home/ann/friends.crv"
                                 << "/home/ann/";
        // A drive letter's colon counts as a separator.
        QTest::newRow("drive only") << "C:FRIENDS.crv"
                                    << "C:";
        QTest::newRow("mixed, last wins") << "a\\b/c.crv"
                                          << "a\\b/";
        QTest::newRow("trailing separator") << "/home/"
                                            << "/home/";
        // No separator, like an empty path, gives an empty folder.
        QTest::newRow("none") << "friends.crv"
                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pathPos()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(frmClone::pathPos(path), folder);
    }

    void targetWithoutFullStopGetsTheExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("copied");
        // The .crv extension is added only when the whole path has no full stop, which is why the
        // targets go into a plain folder.
        QTest::newRow("no full stop") << "copy"
                                      << "copy.crv";
        QTest::newRow("own extension") << "copy.txt"
                                       << "copy.txt";
        // A full stop in a folder name also spares the extension.
        QTest::newRow("full stop only in a folder") << "v2.0/copy"
                                                    << "v2.0/copy";
        QTest::newRow("trailing full stop") << "copy."
                                            << "copy.";
    }
    void targetWithoutFullStopGetsTheExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, copied);
        const auto targets = plainFolder();
        QVERIFY(QDir(targets->path()).mkpath("v2.0"));
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"}), record({"Bob"})});
        showClone(source);
        cloneTo(targets->filePath(typed));
        // The box is changed to the name that was actually copied to.
        QCOMPARE(text("txtTarget")->text(), targets->filePath(copied));
        QCOMPARE(dialogs->boxes.size(), 0);
        QVERIFY(!clone->isVisible());
        QCOMPARE(clone->result(), int(QDialog::Accepted));
        QCOMPARE(readLinesOf(targets->filePath(copied)), readLinesOf(source));
        // The main window is to open the copy.
        QCOMPARE(clone->clonedFile(), targets->filePath(copied));
    }

    void targetNamingNoFileIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("folder only, as focusing the box fills it") << "FOLDER/";
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }
    void targetNamingNoFileIsRefused()
    {
        QFETCH(QString, typed);
        const auto targets = plainFolder();
        typed.replace("FOLDER", targets->path());
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"})});
        showClone(source);
        // Taken before the click, to prove that a blank name made no file in the working folder.
        const QStringList filesHere = filesIn(QDir::currentPath());
        cloneTo(typed);
        QCOMPARE(dialogs->boxes.size(), 1);
        // The refusal is an exclamation box titled like the window, and no copy is made.
        QCOMPARE(dialogs->boxes[0].title, QString("Clone File"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Exclamation);
        QVERIFY(clone->isVisible());
        // The box keeps the folder (an empty one gets the source's) and the
        // user goes on typing there.
        QVERIFY(!text("txtTarget")->text().endsWith(".crv"));
        QCOMPARE(QApplication::focusWidget(), text("txtTarget"));
        QCOMPARE(filesIn(targets->path()), QStringList());
        QCOMPARE(filesIn(QDir::currentPath()), filesHere);
        QVERIFY(clone->clonedFile().isEmpty());
    }

    void existingTargetIsReplacedOnlyWhenTheUserSaysSo()
    {
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"})});
        const QString target = folder->writeRolodex("old.crv", {record({"Old"})});
        showClone(source);

        // The queued No answers the replace question, so the old file keeps its contents and the
        // window stays open.
        dialogs->answers.enqueue(MessageAnswer::No);
        cloneTo(target);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Clone File"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Question);
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QVERIFY(dialogs->boxes[0].text.contains(target));
        QCOMPARE(CorvanaFolder::readLines(target), QStringList{"Old"});
        QVERIFY(clone->isVisible());
        QVERIFY(clone->clonedFile().isEmpty());

        dialogs->answers.enqueue(MessageAnswer::Yes);
        // The target box still holds the name, so clicking OK again asks again, and this time Yes
        // replaces.
        click("cmdOK");
        QCOMPARE(CorvanaFolder::readLines(target), QStringList{"Ann"});
        QVERIFY(!clone->isVisible());
        // Only these three files remain, hidden ones included, so the replace left no temporary
        // file behind.
        QCOMPARE(filesIn(folder->path()), QStringList({"Corvana.ini", "friends.crv", "old.crv"}));
    }

    void sourceItselfIsNeverTheTarget_data()
    {
        QTest::addColumn<QString>("target");
        // Each row names the source file another way: directly, through a detour folder, through a
        // symbolic link or through a hard link. The check must therefore compare the files, not
        // the path strings.
        QTest::newRow("same path") << "friends.crv";
        QTest::newRow("another spelling") << "sub/../friends.crv";
        QTest::newRow("symbolic link") << "link.crv";
        QTest::newRow("hard link") << "hard.crv";
    }
    void sourceItselfIsNeverTheTarget()
    {
        QFETCH(QString, target);
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"}), record({"Bob"})});
        QVERIFY(QDir(folder->path()).mkpath("sub"));
        QVERIFY(QFile::link(source, folder->path("link.crv")));
        // POSIX link() makes a hard link and returns 0 on success.
        QVERIFY(::link(QFile::encodeName(source).constData(), QFile::encodeName(folder->path("hard.crv")).constData())
                == 0);
        showClone(source);
        cloneTo(folder->path(target));
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Clone File"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Exclamation);
        QVERIFY(dialogs->boxes[0].text.contains("is the source file itself"));
        // The source keeps both records, so it was neither truncated nor overwritten.
        QCOMPARE(CorvanaFolder::readLines(source), QStringList({"Ann", "Bob"}));
        QVERIFY(clone->isVisible());
    }

    void failedCopyLeavesNoFileAndTheWindowOpen()
    {
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"})});
        showClone(source);

        // A missing target folder.
        cloneTo(folder->path("missing/copy.crv"));
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].icon, MessageIcon::Critical);
        // The box shows the system's error text for the missing folder.
        QCOMPARE(dialogs->boxes[0].text, QString("No such file or directory"));
        QVERIFY(clone->isVisible());
        // Both boxes keep their text after the failure.
        QCOMPARE(text("txtTarget")->text(), folder->path("missing/copy.crv"));
        QCOMPARE(text("txtSource")->text(), source);

        // An empty or missing source.
        dialogs->clearShown();
        // The recorded boxes were cleared above, so the next box is at index 0.
        text("txtSource")->clear();
        cloneTo(folder->path("copy.crv"));
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].title, QString("Error"));
        QCOMPARE(dialogs->boxes[0].text, QString("No source file was given."));
        // A source path that does not exist gives a second error box.
        text("txtSource")->setText(folder->path("gone.crv"));
        click("cmdOK");
        QCOMPARE(dialogs->boxes.size(), 2);
        QCOMPARE(dialogs->boxes[1].title, QString("Error"));
        QVERIFY(!QFile::exists(folder->path("copy.crv")));
        QVERIFY(clone->clonedFile().isEmpty());
        // No partial copy.crv or temporary file was left.
        QCOMPARE(filesIn(folder->path()), QStringList({"Corvana.ini", "friends.crv"}));
    }

    void copyThatFailsHalfWayKeepsTheOldTarget()
    {
        // A large source and a limit on the size of written files make the
        // copy fail after part of it was written.
        QByteArray bytes;
        // 4000 lines of at least 23 bytes each make the source far larger than the 4096-byte limit
        // below.
        for (int i = 0; i < 4000; ++i)
            bytes += "Contact " + QByteArray::number(i) + "\tStreet\tTown\r\n";
        const QString source = folder->path("large.crv");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QString target = folder->writeRolodex("old.crv", {record({"Old"})});
        showClone(source);

        struct rlimit previous { };
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        // The default action of SIGXFSZ ends the process; with the signal ignored, an oversized
        // write fails with EFBIG instead, which the window reports as File too large.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = previous;
        // The limit is set only after the source and the old target are written, and it applies to
        // every file this process writes.
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        dialogs->answers.enqueue(MessageAnswer::Yes);
        cloneTo(target);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // Restored right after the clone so that later writes, the fixture's included, are not
        // limited.
        std::signal(SIGXFSZ, previousHandler);

        // The first box is the replace question answered Yes; the second is the error.
        QCOMPARE(dialogs->boxes.size(), 2);
        QCOMPARE(dialogs->boxes[1].title, QString("Error"));
        QCOMPARE(dialogs->boxes[1].text, QString("File too large"));
        // The old target is intact, so the partial copy never replaced it, and no partial file
        // remains.
        QCOMPARE(CorvanaFolder::readLines(target), QStringList{"Old"});
        QCOMPARE(filesIn(folder->path()), QStringList({"Corvana.ini", "large.crv", "old.crv"}));
        QVERIFY(clone->isVisible());
    }

    void browsingFillsTheBox()
    {
        // With an empty source, the target's file request starts in the fixture folder.
        showClone(QString());
        const QString chosen = folder->path("chosen.crv");
        dialogs->fileAnswers.enqueue(chosen);
        click("cmdBrowse2");
        QCOMPARE(text("txtTarget")->text(), chosen);
        QCOMPARE(dialogs->fileRequests.size(), 1);
        const platform::OpenFileRequest request = dialogs->fileRequests[0];
        QCOMPARE(request.title, QString("Open Corvana file"));
        QCOMPARE(request.initialFolder, QDir(folder->path()).canonicalPath());
        QCOMPARE(request.defaultExtension, QString("crv"));
        // The filter uses the pipe-separated pairs of description and pattern of the file request.
        QCOMPARE(request.filter, QString("Corvana (*.crv)|*.crv"));
        QCOMPARE(request.initialName, QString());

        // Cancelled, or left on a pattern: the box keeps its text.
        text("txtSource")->setText("kept.crv");
        // An empty answer is a cancel; an answer naming a pattern rather than a file is ignored as
        // well.
        for (const QString &answer : {QString(), QString("*.crv"), folder->path("*.crv")}) {
            dialogs->fileAnswers.enqueue(answer);
            click("cmdBrowse1");
            QCOMPARE(text("txtSource")->text(), QString("kept.crv"));
        }
        dialogs->fileAnswers.enqueue(chosen);
        click("cmdBrowse1");
        QCOMPARE(text("txtSource")->text(), chosen);
        QCOMPARE(dialogs->boxes.size(), 0);
    }

    void launcherClonesAndTheMainWindowOpensTheCopy()
    {
        const auto files = plainFolder();
        // A source without an extension in a plain folder, so a copy typed as "copy" gains .crv.
        const QString source = files->filePath("friends");
        QVERIFY(QFile::copy(folder->writeRolodex("friends.crv", {record({"Ann", "Old Street"})}), source));
        SettingsProblems problems;
        SaveLastFile(source, problems);
        QVERIFY(problems.isEmpty());
        // The handler runs once the modal clone window shows, and it drives that window as a user
        // would.
        whenModalShows(this, "frmClone", [](QDialog *window) {
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            auto *target = control<QLineEdit>(window, "txtTarget");
            // Clicked anywhere, the filled box takes the name at its end.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, target->height() / 2));
            QTRY_COMPARE(target->cursorPosition(), target->text().size());
            QVERIFY(!target->text().isEmpty());
            QTest::keyClicks(target, "copy");
            // Return accepts the window with the typed name.
            QTest::keyClick(target, Qt::Key_Return);
        });
        // The launcher's clone button shows the clone window; once that window accepts, the main
        // window opens clonedFile().
        window = startWithLauncher(
            [](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdClone")->click(); });
        const QString copy = files->filePath("copy.crv");
        QCOMPARE(dialogs->boxes.size(), 0);
        QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + copy + "]");
        QCOMPARE(session->CurrentFile, copy);
        QVERIFY(!session->NoFileOpen);
        // The copy holds the source's single record.
        QCOMPARE(listedNames(window.get()), QStringList{"Ann"});

        // Edits go into the copy; the source stays as it was.
        clickEntry(window.get(), "Ann");
        replaceText(box(window.get(), "txtAddressLine1"), "New Street");
        QVERIFY(window->close());
        // The address is the record's second field.
        QCOMPARE(CorvanaFolder::readLines(copy).value(0).split('\t').value(1), QString("New Street"));
        QCOMPARE(CorvanaFolder::readLines(source).value(0), record({"Ann", "Old Street"}));
    }

    void cancelFromTheMenuCopiesNothing()
    {
        const QString source = folder->writeRolodex("friends.crv", {record({"Ann"})});
        // Started from the open button, which leaves no file open, as the checks below show.
        window = startWithLauncher([](frmAction *launcher) { control<QAbstractButton>(launcher, "cmdOpen")->click(); });
        SettingsProblems problems;
        // Saved after the main window starts; the clone window reads it when it is made.
        SaveLastFile(source, problems);
        QVERIFY(problems.isEmpty());
        bool shown = false;
        whenModalShows(window.get(), "frmClone", [&shown](QDialog *window) {
            shown = true;
            control<QLineEdit>(window, "txtTarget")->setText("copy");
            // Escape closes the window without copying, even with a target typed.
            QTest::keyClick(window, Qt::Key_Escape);
        });
        menuItem(window.get(), "mnuClone")->trigger();
        QVERIFY(shown);
        QVERIFY(waitForTimer(window.get()));
        QVERIFY(session->NoFileOpen);
        QCOMPARE(window->windowTitle(), QString("Corvana Version 2.0"));
        // Neither copy nor copy.crv was written.
        QCOMPARE(filesIn(folder->path()), QStringList({"Corvana.ini", "friends.crv"}));
        QCOMPARE(dialogs->boxes.size(), 0);
    }

private:
    static QStringList readLinesOf(const QString &path) { return CorvanaFolder::readLines(path); }
};

QTEST_MAIN(tst_Clone)
#include "tst_clone.moc"

/*
 * Checks how the main window treats its rolodex file when others change it: writes made behind its
 * back, a deleted file, a lock held by a live or dead Corvana, and a change during a long load.
 * Typical tests write friends.crv, open the window, edit Bob by keys, let another program rewrite
 * the file in place or by rename, and then save with Ctrl+S, the Exit menu or the close box. The
 * recording dialogs supply queued answers and log each question, which is compared with
 * OpenFileGuard's texts before the file and its lock are read back.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/mainwindow/OpenFileGuard.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/RolodexFileWatch.h"
#include "corvana/records/RolodexLock.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using platform::MessageAnswer;

// The open rolodex file and other programs that write it meanwhile: a
// second Corvana, a sync tool, an editor.
class tst_SharedFile : public MainWindowTest {
    Q_OBJECT

    QString file;

    const QString ann = record({"Ann"});
    // The sixth field is the one txtTelephone shows, which editBob changes.
    const QString bob = record({"Bob", "", "", "", "", "555"});
    const QString zoe = record({"Zoe", "", "", "", "", "their phone"});

    // A padded record as the window writes it back.
    static QString written(const QStringList &fields)
    {
        // Records with fewer than 14 fields get empty ones added; longer lists are left as they
        // are.
        QStringList all = fields;
        while (all.size() < 14)
            all << QString();
        return record(all);
    }

    void start(const QStringList &lines)
    {
        // The path is kept for the helpers that write the file or find its lock.
        file = folder->writeRolodex(QStringLiteral("friends.crv"), lines);
        window = startOn(file);
        QVERIFY(!session->NoFileOpen);
    }
    // Shows Bob and changes his telephone, with keys only.
    void editBob(const QString &phone)
    {
        QListView *list = nameListView(window.get());
        list->setFocus();
        // Home then Down makes the second entry current; every caller lists Ann first, so this is
        // Bob.
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(box(window.get(), "txtName")->text(), QString("Bob"));
        replaceText(box(window.get(), "txtTelephone"), phone);
    }
    // Another program writes `lines`: in place, or into a new file renamed
    // over the old one.
    void anotherProgramWrites(const QStringList &lines, bool byRename = true)
    {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toUtf8() + "\r\n";
        // A rename puts a new file under the old name, as a sync tool would; writing in place
        // keeps the same file.
        const QString target = byRename ? file + ".tmp" : file;
        QFile out(target);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(bytes), bytes.size());
        out.close();
        if (byRename)
            QVERIFY(::rename(QFile::encodeName(target).constData(), QFile::encodeName(file).constData()) == 0);
    }
    void save(const QString &path)
    {
        // Ctrl+S saves and keeps the window open; "Close" quits through the Exit menu; any other
        // value closes the window as its close box would.
        if (path == "Ctrl+S") {
            pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        } else if (path == "Close") {
            // The launcher answer is set up before Exit fires and quits the program from that
            // launcher.
            whenLauncherShows(window.get(), [](frmAction *launcher) { launcher->QuitProgram(); });
            menuItem(window.get(), "mnuExit")->trigger();
        } else {
            window->close();
        }
    }
    // The lock's path is derived from the file path by RolodexLock.
    QString lockPath() const { return RolodexLock::lockPathFor(file); }
    static QByteArray bytesOf(const QString &path)
    {
        QFile in(path);
        // A missing file reads as empty bytes, so a caller can compare without checking that it
        // exists.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void anotherWriterBeforeEachSave_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("byRename");
        QTest::newRow("Save Now, replaced by rename") << "Ctrl+S" << true;
        QTest::newRow("Save Now, rewritten in place") << "Ctrl+S" << false;
        QTest::newRow("Close") << "Close" << true;
        QTest::newRow("close box") << "close box" << false;
    }
    // No answer is queued, so the default choice 0 is taken: reload the file and apply the edit on
    // top.
    void anotherWriterBeforeEachSave()
    {
        QFETCH(QString, path);
        QFETCH(bool, byRename);
        start({ann, bob});
        editBob("999");
        anotherProgramWrites({ann, bob, zoe}, byRename);

        save(path);
        // Asked once; the default keeps both.
        QCOMPARE(dialogs->choiceRequests.size(), 1);
        const platform::ChoiceRequest question = dialogs->choiceRequests.first();
        QCOMPARE(question.title, QString("Save Corvana file"));
        // The empty list means no contact changed on both sides, since their Bob still holds 555.
        QCOMPARE(question.text, OpenFileGuard::changedQuestion(file, {}));
        QVERIFY(question.text.startsWith("Another program has changed the file " + file + " since Corvana read it."));
        QCOMPARE(question.choices, QStringList({"&Reload and apply my changes", "Save &as another file...",
                                                "&Overwrite (their changes are lost)", "Cancel"}));
        QCOMPARE(question.defaultChoice, 0);
        QCOMPARE(question.cancelChoice, 3);
        // The merge keeps their new Zoe and our 999 for Bob.
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({ann, written({"Bob", "", "", "", "", "999"}), zoe}));
        if (path == "Ctrl+S") {
            QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob", "Zoe"}));
            QCOMPARE(box(window.get(), "txtTelephone")->text(), QString("999"));
            // Saved as it now stands: the next save asks nothing.
            pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
            // After the merge the window knows the file as it now stands, so a second Ctrl+S
            // raises no new question.
            QCOMPARE(dialogs->choiceRequests.size(), 1);
        } else {
            QVERIFY(!window->isVisible());
            QVERIFY(!QFile::exists(lockPath()));
        }
    }

    void theOtherChoices_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("closing");
        QTest::newRow("save as another file") << 1 << false;
        QTest::newRow("overwrite") << 2 << false;
        QTest::newRow("cancel") << 3 << false;
        QTest::newRow("cancel while closing") << 3 << true;
    }
    // Choice 1 saves under the suggested "friends (mine).crv" and switches the window and its lock
    // to that file; choice 2 overwrites their Zoe; choice 3 leaves their file untouched and keeps
    // our edit in memory.
    void theOtherChoices()
    {
        QFETCH(int, choice);
        QFETCH(bool, closing);
        start({ann, bob});
        editBob("999");
        anotherProgramWrites({ann, bob, zoe});
        const QStringList theirs = CorvanaFolder::readLines(file);
        const QStringList mine({ann, written({"Bob", "", "", "", "", "999"})});
        const QString other = folder->path("mine.crv");
        dialogs->choiceAnswers.enqueue(choice);
        // Queued for every row, but only the save-as choice asks for a file name.
        dialogs->saveAnswers.enqueue(other);

        if (closing) {
            // Cancelling while closing refuses the close, so the window, the open file and its
            // lock all remain.
            QVERIFY(!window->close());
            QVERIFY(window->isVisible());
            QVERIFY(!session->NoFileOpen);
            QVERIFY(QFile::exists(lockPath()));
        } else {
            pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        }
        QCOMPARE(dialogs->choiceRequests.size(), 1);
        switch (choice) {
        case 1:
            QCOMPARE(dialogs->saveRequests.size(), 1);
            QCOMPARE(dialogs->saveRequests[0].initialName, QString("friends (mine).crv"));
            QCOMPARE(CorvanaFolder::readLines(other), mine);
            QCOMPARE(CorvanaFolder::readLines(file), theirs);
            // The other file is the open one now, with its lock.
            QCOMPARE(session->CurrentFile, other);
            QCOMPARE(window->windowTitle(), "Corvana Version 2.0 - [" + other + "]");
            QVERIFY(!QFile::exists(lockPath()));
            QVERIFY(QFile::exists(RolodexLock::lockPathFor(other)));
            break;
        case 2:
            QCOMPARE(CorvanaFolder::readLines(file), mine);
            break;
        default:
            QCOMPARE(CorvanaFolder::readLines(file), theirs);
            // A cancelled Ctrl+S reports that nothing was saved, while a cancelled close leaves
            // the status bar at Ready.
            QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(),
                     closing ? QString("Ready...") : QString("The file was not saved."));
            QCOMPARE(window->rolodex()->GetAddress("Bob"), mine[1]);
            break;
        }
    }

    void contactsBothSidesChangedAreListed()
    {
        start({ann, bob});
        editBob("999");
        // Both sides changed Bob (777 in theirs, 999 here), so he is named in the question; under
        // the default choice our 999 is saved next to their Zoe.
        anotherProgramWrites({ann, record({"Bob", "", "", "", "", "777"}), zoe});
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->choiceRequests.size(), 1);
        const QString text = dialogs->choiceRequests[0].text;
        QCOMPARE(text, OpenFileGuard::changedQuestion(file, {"Bob"}));
        QVERIFY(text.endsWith("deleted the contact:\n  Bob"));
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({ann, written({"Bob", "", "", "", "", "999"}), zoe}));
    }

    void aTouchedFileAsksNothing()
    {
        start({ann, bob});
        editBob("999");
        // The timestamp moves ten seconds ahead, and then the same bytes are renamed over the
        // file.
        const qint64 later = QFileInfo(file).lastModified().toSecsSinceEpoch() + 10;
        const utimbuf times{time_t(later), time_t(later)};
        QVERIFY(::utime(QFile::encodeName(file).constData(), &times) == 0);
        anotherProgramWrites(CorvanaFolder::readLines(file)); // the same bytes, renamed over it
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        // The timestamp and the file itself both changed, but the bytes are those read, so saving
        // neither asks nor warns.
        QVERIFY(dialogs->choiceRequests.isEmpty());
        QVERIFY(dialogs->boxes.isEmpty());
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({ann, written({"Bob", "", "", "", "", "999"})}));
    }

    void aDeletedFileIsCreatedAgainOnlyAfterAsking()
    {
        start({ann, bob});
        QVERIFY(QFile::remove(file));
        // Of the three choices, index 2 is Cancel, so the first save leaves the file deleted.
        dialogs->choiceAnswers.enqueue(2);
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->choiceRequests.size(), 1);
        QCOMPARE(dialogs->choiceRequests[0].text, OpenFileGuard::missingQuestion(file));
        QVERIFY(dialogs->choiceRequests[0].text.startsWith("The file " + file + " was deleted or moved"));
        QCOMPARE(dialogs->choiceRequests[0].choices,
                 QStringList({"&Save it again", "Save &as another file...", "Cancel"}));
        QVERIFY(!QFile::exists(file));

        // No answer is queued this time, so the default recreates the file with Ann and Bob.
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs->choiceRequests.size(), 2);
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({ann, bob}));
    }

    void aSecondCorvanaIsToldOnOpen_data()
    {
        QTest::addColumn<bool>("openAnyway");
        QTest::newRow("not opened") << false;
        QTest::newRow("opened anyway") << true;
    }
    void aSecondCorvanaIsToldOnOpen()
    {
        QFETCH(bool, openAnyway);
        file = folder->writeRolodex(QStringLiteral("friends.crv"), {ann});
        // Process 1 always runs: another Corvana holds the file.
        const QByteArray theirLock = lockFileText({QSysInfo::machineHostName(), 1, "colleague"});
        QFile lock(lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(theirLock);
        lock.close();

        // The lock names this host, process 1 and another user; process 1 always runs, so the lock
        // counts as live. Yes opens the file anyway, and No leaves no file open.
        dialogs->answers.enqueue(openAnyway ? MessageAnswer::Yes : MessageAnswer::No);
        window = startOn(file);
        QCOMPARE(dialogs->boxes.size(), 1);
        QCOMPARE(dialogs->boxes[0].text,
                 OpenFileGuard::lockedQuestion(file, {QSysInfo::machineHostName(), 1, "colleague"}));
        QVERIFY(
            dialogs->boxes[0].text.startsWith("The file " + file + " is open in another Corvana (user colleague on "));
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QCOMPARE(session->NoFileOpen, !openAnyway);
        QCOMPARE(listedNames(window.get()), openAnyway ? QStringList({"Ann"}) : QStringList());
        window->close();
        // Their lock stays theirs.
        QCOMPARE(CorvanaFolder::readLines(file), QStringList({ann}));
        // Closing leaves the other Corvana's lock exactly as it was, byte for byte.
        QCOMPARE(bytesOf(lockPath()), theirLock);
    }

    void aCrashedCorvanasLockNeverBlocks()
    {
        file = folder->writeRolodex(QStringLiteral("friends.crv"), {ann});
        // The child exits at once and waitpid reaps it, so the lock written next names a process
        // that has ended.
        const pid_t crashed = ::fork();
        if (crashed == 0)
            ::_exit(0);
        ::waitpid(crashed, nullptr, 0);
        QFile lock(lockPath());
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(lockFileText({QSysInfo::machineHostName(), crashed, "me"}));
        lock.close();

        window = startOn(file);
        // The dead owner's lock is taken over without asking, and the new lock names this process.
        QVERIFY(dialogs->boxes.isEmpty());
        QCOMPARE(listedNames(window.get()), QStringList({"Ann"}));
        LockOwner owner;
        QVERIFY(parseLockFileText(bytesOf(lockPath()), owner));
        QCOMPARE(owner, LockOwner::thisProcess());
        // Closed normally, no lock is left; the folder holds the file alone.
        whenLauncherShows(window.get(), [](frmAction *launcher) { launcher->QuitProgram(); });
        menuItem(window.get(), "mnuExit")->trigger();
        QVERIFY(!QFile::exists(lockPath()));
        // Hidden files are listed too, so any leftover lock, temporary or backup file would show
        // up.
        QCOMPARE(QDir(folder->path(".")).entryList({"*friends*"}, QDir::Files | QDir::Hidden),
                 QStringList({"friends.crv"}));
    }

    // A long load lets the program run: timers tick and the window paints
    // while the status bar counts. Closing the window meanwhile waits for
    // the end of the load; another program's change made meanwhile is
    // looked at once the load is done, against what was read.
    void duringALongLoad_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the window is closed") << "close";
        QTest::newRow("another program writes the file") << "write";
    }
    // 3000 records make the load long enough for the zero-interval timer to run while startOn is
    // still loading. The timer acts once, at the first "Getting entry" status, and then either
    // closes the window or rewrites the file with Zoe added.
    void duringALongLoad()
    {
        QFETCH(QString, meanwhile);
        QStringList lines;
        for (int i = 0; i < 3000; ++i)
            lines << record({QStringLiteral("Name %1").arg(i, 4, 10, QLatin1Char('0')), "Street"});
        file = folder->writeRolodex(QStringLiteral("large.crv"), lines);
        const QByteArray original = bytesOf(file);

        QStringList statusDuringLoad;
        bool closed = true;
        QTimer meanwhileTimer;
        meanwhileTimer.setInterval(0);
        connect(&meanwhileTimer, &QTimer::timeout, this, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                // window is not assigned until startOn returns, so the loading window is found
                // among the top-level widgets.
                auto *loading = qobject_cast<frmMain *>(widget);
                if (!loading || !statusDuringLoad.isEmpty())
                    continue;
                const QString status = control<StatusPanel>(loading, "txtStat")->statusText();
                if (!status.startsWith("Getting entry"))
                    continue;
                statusDuringLoad << status;
                if (meanwhile == "close") {
                    closed = loading->close();
                } else {
                    anotherProgramWrites(lines + QStringList({zoe}));
                    // Waiting three settle periods gives the file watch time to report the change
                    // during the load.
                    QTest::qWait(3 * RolodexFileWatch::SettleMilliseconds); // the watch reports it
                }
            }
        });
        meanwhileTimer.start();
        window = startOn(file);
        meanwhileTimer.stop();
        QCOMPARE(statusDuringLoad.size(), 1);

        if (meanwhile == "close") {
            // close() is refused during the load; the window closes after the load ends, leaving
            // the file byte-identical and unlocked.
            QVERIFY(!closed);
            // Closed once loaded, with every contact written back.
            QVERIFY(!window->isVisible());
            QCOMPARE(bytesOf(file), original);
            QVERIFY(!QFile::exists(lockPath()));
        } else {
            QCOMPARE(dialogs->boxes.size(), 1);
            QCOMPARE(dialogs->boxes[0].text, OpenFileGuard::reloadQuestion(file));
            // The reload question takes its default Yes, so the rewritten file's Zoe becomes the
            // 3001st entry.
            QCOMPARE(window->nameList()->count(), 3001);
            QCOMPARE(window->nameList()->entry(3000), QString("Zoe"));
            QCOMPARE(window->rolodex()->TotalRecords(), qsizetype(3001));
        }
    }

    // With nothing unsaved, a change seen by the watch offers a reload. A declined version is not
    // offered again, and with edits pending only the status bar reports the change.
    void theWatchOffersAReloadWhenNothingIsUnsaved()
    {
        start({ann, bob});
        anotherProgramWrites({ann, bob, zoe});
        // The default answer is Yes.
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->boxes.size(), 1, 5000);
        QCOMPARE(dialogs->boxes[0].text, OpenFileGuard::reloadQuestion(file));
        QCOMPARE(dialogs->boxes[0].buttons, platform::MessageButtons::YesNo);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob", "Zoe"}));
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(),
                 "Reloaded " + file + " as another program changed it.");

        // Declined: the version is not offered again, and the save asks.
        dialogs->answers.enqueue(MessageAnswer::No);
        anotherProgramWrites({ann, bob, zoe, record({"Yan"})}, false);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs->boxes.size(), 2, 5000);
        // The half-second wait shows that the declined version raises no second question.
        QTest::qWait(500);
        QCOMPARE(dialogs->boxes.size(), 2);
        QCOMPARE(listedNames(window.get()), QStringList({"Ann", "Bob", "Zoe"}));

        // With edits here, the status bar tells and nothing is asked.
        editBob("999");
        anotherProgramWrites({ann, bob});
        // With an edit pending, the change is only reported in the status bar, and the count of
        // boxes stays at 2.
        QTRY_VERIFY_WITH_TIMEOUT(control<StatusPanel>(window.get(), "txtStat")
                                     ->statusText()
                                     .contains(file + " was changed by another program. Saving asks"),
                                 5000);
        QCOMPARE(dialogs->boxes.size(), 2);
        // Our own saves are no news.
        dialogs->choiceAnswers.enqueue(2);
        // The queued choice 2 overwrites their change, and the watch must not report this save of
        // our own as news.
        pressKey(window.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(500);
        QCOMPARE(control<StatusPanel>(window.get(), "txtStat")->statusText(), QString("Ready..."));
        QCOMPARE(dialogs->boxes.size(), 2);
    }
};

QTEST_MAIN(tst_SharedFile)
#include "tst_sharedfile.moc"

/*
 * Tests how a rolodex collection shares its file with other programs. It covers a three-way merge
 * of record lists, the check for whether the file on disk still matches what was read or saved,
 * and reloads that lay this window's unsaved edits over the file as it is now. It also covers a
 * lock file beside the data file that names its owning process, and a watch that signals once per
 * burst of writes. The helpers in the anonymous namespace play the other program: they rewrite the
 * file in place or rename a new file over it, shift its modification time, and make a process id
 * that no running process holds. Each data-driven slot pairs a `_data` table with a test that
 * fetches those columns by name.
 */
#include "corvana/records/RolodexFileWatch.h"
#include "corvana/records/RolodexLock.h"
#include "corvana/records/RolodexMerge.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/support/core_fixtures.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSysInfo>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

// A record of `name` whose telephone is `phone`.
QString contact(const QString &name, const QString &phone = QString())
{
    // The name comes first, then five tabs, then the phone, so the phone is the sixth
    // tab-separated field. contact("Bob", "2") is "Bob\t\t\t\t\t2", and with no phone the record
    // simply ends in five tabs.
    return name + "\t\t\t\t\t" + phone;
}

// Builds file bytes as the collection writes them: each record in UTF-8 followed by CRLF, the last
// one included. An empty list gives empty bytes, as in the merge row for a file that was empty.
QByteArray fileOf(const QStringList &records)
{
    QByteArray bytes;
    for (const QString &record : records)
        bytes += record.toUtf8() + "\r\n";
    return bytes;
}

// Another program writing the file: in place, or a new file renamed over it
// as editors and sync tools save.
void rewriteInPlace(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Truncating and writing through the same open file keeps the file that sits at the path,
    // unlike replaceByRename, which puts a different file there.
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(bytes), bytes.size());
}

void replaceByRename(const QString &path, const QByteArray &bytes)
{
    // The temporary sits in the same folder, so the rename stays on one file system and swaps the
    // file at the path in a single step.
    const QString temporary = path + ".sync-tmp";
    QVERIFY(writeBytes(temporary, bytes));
    // ::rename is used because it replaces an existing target, which QFile::rename refuses to do.
    QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0);
}

// Sets the file's modification time `seconds` into the future, bytes kept.
void touch(const QString &path, int seconds)
{
    // Works in whole seconds from the current modification time. Both the access time and the
    // modification time are set to the result, and the contents are not opened.
    const qint64 when = QFileInfo(path).lastModified().toSecsSinceEpoch() + seconds;
    const utimbuf times{time_t(when), time_t(when)};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

// The process id of a process that has ended, as a crashed Corvana's.
qint64 deadProcessId()
{
    // The child exits at once. The parent reaps it with waitpid, so the returned id belongs to no
    // live process and not to a zombie either. If fork fails it returns -1, which the lock test
    // rejects with its pid > 0 check.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

class tst_SharedFile : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the common base, this window's records ("ours"), the file as another program
    // left it ("theirs"), the expected merge, the names reported as changed on both sides, and
    // ownChanges. Every row changes at most one record on our side, so ownChanges is 0 when ours
    // equals base and 1 otherwise.
    void mergeKeepsBothSidesChanges_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("ours");
        QTest::addColumn<QStringList>("theirs");
        QTest::addColumn<QStringList>("merged");
        QTest::addColumn<QStringList>("bothChanged");
        QTest::addColumn<int>("ownChanges");

        const QStringList abc{contact("Ann", "1"), contact("Bob", "2"), contact("Cid", "3")};
        // Our side equals the base, so the merge is exactly their list, deleted Bob included, and
        // nothing counts as our change.
        QTest::newRow("only they changed")
            << abc << abc << QStringList{contact("Ann", "1"), contact("Cid", "9"), contact("Dan")}
            << QStringList{contact("Ann", "1"), contact("Cid", "9"), contact("Dan")} << QStringList() << 0;
        // Additions from both sides are kept, with theirs placed before ours: abc + Theirs + Mine.
        QTest::newRow("each added one") << abc << (abc + QStringList{contact("Mine")})
                                        << (abc + QStringList{contact("Theirs")})
                                        << (abc + QStringList{contact("Theirs"), contact("Mine")}) << QStringList()
                                        << 1;
        QTest::newRow("an edit here, a deletion there")
            << abc << QStringList{contact("Ann", "1"), contact("Bob", "7"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Bob", "2")}
            << QStringList{contact("Ann", "1"), contact("Bob", "7")} << QStringList() << 1;
        QTest::newRow("a deletion here, untouched there")
            << abc << QStringList{contact("Ann", "1"), contact("Cid", "3")} << abc
            << QStringList{contact("Ann", "1"), contact("Cid", "3")} << QStringList() << 1;
        // When both sides edit the same record differently, our version wins and the name is
        // reported.
        QTest::newRow("both edited differently: this window's version")
            << abc << QStringList{contact("Ann", "1"), contact("Bob", "mine"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Bob", "theirs"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Bob", "mine"), contact("Cid", "3")} << QStringList{"Bob"} << 1;
        QTest::newRow("both edited alike")
            << abc << QStringList{contact("Ann", "5"), contact("Bob", "2"), contact("Cid", "3")}
            << QStringList{contact("Ann", "5"), contact("Bob", "2"), contact("Cid", "3")}
            << QStringList{contact("Ann", "5"), contact("Bob", "2"), contact("Cid", "3")} << QStringList() << 1;
        // A deletion on our side does not remove a record they edited. Their version stays and Bob
        // is reported.
        QTest::newRow("deleted here, edited there: their edit stays")
            << abc << QStringList{contact("Ann", "1"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Bob", "8"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Bob", "8"), contact("Cid", "3")} << QStringList{"Bob"} << 1;
        // Our edit survives their deletion, but the record is appended after Cid instead of
        // staying in its old place.
        QTest::newRow("edited here, deleted there: my edit stays")
            << abc << QStringList{contact("Ann", "1"), contact("Bob", "7"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Cid", "3")}
            << QStringList{contact("Ann", "1"), contact("Cid", "3"), contact("Bob", "7")} << QStringList{"Bob"} << 1;
        QTest::newRow("both added the same name differently")
            << abc << (abc + QStringList{contact("Zoe", "mine")}) << (abc + QStringList{contact("Zoe", "theirs")})
            << (abc + QStringList{contact("Zoe", "mine")}) << QStringList{"Zoe"} << 1;
        // Records with equal names are matched by position. Each side changed a different Ann, so
        // both changes are kept and nothing is reported.
        QTest::newRow("the second of two equal names")
            << QStringList{contact("Ann", "1"), contact("Ann", "2")}
            << QStringList{contact("Ann", "1"), contact("Ann", "mine")}
            << QStringList{contact("Ann", "theirs"), contact("Ann", "2")}
            << QStringList{contact("Ann", "theirs"), contact("Ann", "mine")} << QStringList() << 1;
        QTest::newRow("a file that was empty")
            << QStringList() << QStringList{contact("Mine")} << QStringList{contact("Theirs")}
            << QStringList{contact("Theirs"), contact("Mine")} << QStringList() << 1;
    }
    // The merge works on record lists alone; no file or collection is involved.
    void mergeKeepsBothSidesChanges()
    {
        QFETCH(QStringList, base);
        QFETCH(QStringList, ours);
        QFETCH(QStringList, theirs);
        QFETCH(QStringList, merged);
        QFETCH(QStringList, bothChanged);
        QFETCH(int, ownChanges);
        const RolodexMerge merge = mergeRolodex(base, ours, theirs);
        QCOMPARE(merge.records, merged);
        QCOMPARE(merge.changedOnBothSides, bothChanged);
        QCOMPARE(merge.ownChanges, ownChanges);
    }

    // What another program may do to the file between load and save, and
    // how the collection judges it.
    void changesOnDiskAreTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<FileOnDisk>("state");
        // The expected states show that the check compares contents. A new modification time with
        // equal bytes, or a different file with equal bytes, stays AsKnown. A same-size rewrite
        // with its old time restored is Changed, which a check on size and time alone would miss.
        QTest::newRow("nothing") << "nothing" << FileOnDisk::AsKnown;
        QTest::newRow("touched, bytes equal") << "touch" << FileOnDisk::AsKnown;
        QTest::newRow("replaced by the same bytes") << "same by rename" << FileOnDisk::AsKnown;
        QTest::newRow("rewritten in place") << "in place" << FileOnDisk::Changed;
        QTest::newRow("same size, time set back") << "same size" << FileOnDisk::Changed;
        QTest::newRow("replaced by rename") << "rename" << FileOnDisk::Changed;
        QTest::newRow("deleted") << "delete" << FileOnDisk::Missing;
    }
    void changesOnDiskAreTold()
    {
        QFETCH(QString, action);
        QFETCH(FileOnDisk, state);
        RolodexFixture<> f;
        const QByteArray original = fileOf({contact("Ann", "1"), contact("Bob", "2")});
        const QString path = f.file("a.crv", original);
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        // Taken right after loading, so the "same size" branch can put the modification time back
        // after rewriting.
        const QDateTime readTime = QFileInfo(path).lastModified();

        if (action == "touch") {
            touch(path, 5);
        } else if (action == "same by rename") {
            replaceByRename(path, original);
        } else if (action == "in place") {
            rewriteInPlace(path, fileOf({contact("Ann", "1"), contact("Bob", "2"), contact("Cid")}));
        } else if (action == "same size") {
            // Bob's phone goes from "2" to "3", so the length stays the same and only the bytes
            // differ.
            rewriteInPlace(path, fileOf({contact("Ann", "1"), contact("Bob", "3")}));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Restores the time seen at load on the rewritten file, so only its contents give the
            // change away.
            QVERIFY(file.setFileTime(readTime, QFileDevice::FileModificationTime));
        } else if (action == "rename") {
            replaceByRename(path, fileOf({contact("Ann", "1")}));
        } else if (action == "delete") {
            QVERIFY(QFile::remove(path));
        }
        // A deleted file is reported as Missing, not Changed.
        QCOMPARE(f.rolodex.CheckFileOnDisk(path), state);
        // Another file than the one read counts as changed when it exists.
        QCOMPARE(f.rolodex.CheckFileOnDisk(f.file("other.crv", original)), FileOnDisk::Changed);
    }

    // Covers a load that fails because the file is missing, a save, and adopting a file name.
    // After each of these, what is on disk (nothing, or the saved bytes) counts as known.
    void ownSavesAndNewFilesAreKnown()
    {
        RolodexFixture<> f;
        const QString path = f.home.filePath("new.crv");
        // The failed load still leaves the path known as an absent file, so CheckFileOnDisk
        // reports AsKnown rather than Missing.
        QVERIFY(!f.rolodex.GetFile(path).succeeded()); // missing: reported, then created by the save
        QCOMPARE(f.rolodex.CheckFileOnDisk(path), FileOnDisk::AsKnown);
        f.rolodex.AddNewAddress(contact("Ann"));
        QVERIFY(f.rolodex.HasUnsavedChanges());
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QVERIFY(!f.rolodex.HasUnsavedChanges());
        // After a save, the bytes just written are the known state. CheckFileOnDisk gives AsKnown
        // with the second argument true as well.
        QCOMPARE(f.rolodex.CheckFileOnDisk(path), FileOnDisk::AsKnown);
        QCOMPARE(f.rolodex.CheckFileOnDisk(path, true), FileOnDisk::AsKnown);

        // Writing back a contact unchanged is no change.
        f.rolodex.UpdateAddress("Ann", contact("Ann"));
        QVERIFY(!f.rolodex.HasUnsavedChanges());
        // Changing the phone from empty to "5" is a real change, so the collection has unsaved
        // work again.
        f.rolodex.UpdateAddress("Ann", contact("Ann", "5"));
        QVERIFY(f.rolodex.HasUnsavedChanges());

        // A new file on a name where another program then puts a file.
        f.rolodex.EmptyCollection();
        const QString later = f.home.filePath("later.crv");
        // Adopting a name with no file there makes absence the known state.
        f.rolodex.AdoptFile(later);
        QCOMPARE(f.rolodex.CheckFileOnDisk(later), FileOnDisk::AsKnown);
        f.file("later.crv", fileOf({contact("Theirs")}));
        // A file that appears where none was known counts as Changed.
        QCOMPARE(f.rolodex.CheckFileOnDisk(later), FileOnDisk::Changed);
        // A new file replacing one the user agreed to replace.
        f.rolodex.AdoptFile(later);
        QCOMPARE(f.rolodex.CheckFileOnDisk(later), FileOnDisk::AsKnown);
    }

    // This window edits Bob and deletes Ann, while the other program adds Zoe. The changes touch
    // different records, so the plan reports no conflicts, and applying it keeps all three
    // changes.
    void reloadPutsTheChangesOnTopOfTheFile()
    {
        RolodexFixture<> f;
        const QString path = f.file("a.crv", fileOf({contact("Ann", "1"), contact("Bob", "2")}));
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        f.rolodex.UpdateAddress("Bob", contact("Bob", "mine"));
        f.rolodex.DeleteAddress("Ann");
        replaceByRename(path, fileOf({contact("Ann", "1"), contact("Bob", "2"), contact("Zoe", "theirs")}));

        const ReloadPlan plan = f.rolodex.PlanReload(path);
        QCOMPARE(plan.failure, QString());
        QCOMPARE(plan.merge.changedOnBothSides, QStringList());
        f.rolodex.ApplyReload(plan);
        // Our edits are still not in the file, so the collection still has unsaved changes after
        // the reload.
        QVERIFY(f.rolodex.HasUnsavedChanges());
        QCOMPARE(f.rolodex.GetAddress("Zoe"), contact("Zoe", "theirs"));
        QCOMPARE(f.rolodex.GetAddress("Bob"), contact("Bob", "mine"));
        QCOMPARE(f.rolodex.GetAddress("Ann"), QString());
        // The file as read for the plan is what the collection knows now.
        QCOMPARE(f.rolodex.CheckFileOnDisk(path), FileOnDisk::AsKnown);
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // The save writes the merged list in order: Ann stays deleted, Bob has our phone, and Zoe
        // comes from the other program.
        QCOMPARE(readBytes(path), fileOf({contact("Bob", "mine"), contact("Zoe", "theirs")}));

        // Without changes here, a reload is the file as it is.
        rewriteInPlace(path, fileOf({contact("Yan")}));
        // With nothing unsaved here, the merge is the file as it is, so Bob goes away and no
        // unsaved change remains.
        f.rolodex.ApplyReload(f.rolodex.PlanReload(path));
        QVERIFY(!f.rolodex.HasUnsavedChanges());
        QCOMPARE(f.rolodex.GetAddress("Yan"), contact("Yan"));
        QCOMPARE(f.rolodex.GetAddress("Bob"), QString());

        QVERIFY(QFile::remove(path));
        // Once the file is deleted, the plan carries a failure text instead of a merge.
        QVERIFY(!f.rolodex.PlanReload(path).failure.isEmpty());
    }

    void manyEditsThenASaveThenReloadsMergeAgainstWhatWasLastWritten()
    {
        // Each edit keeps the contact's old version in memory until a save
        // lets go of it; the merge of a reload starts from what the file
        // held at the last save, and then from the reload itself.
        RolodexFixture<> f;
        // Bob is rewritten 2000 times, each time with a 200-character tail, before a single save.
        const QString path = f.file("a.crv", fileOf({contact("Ann", "1"), contact("Bob", "2")}));
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        const QString padding(200, QLatin1Char('x'));
        for (int i = 0; i < 2000; ++i)
            f.rolodex.UpdateAddress("Bob", contact("Bob", QString::number(i) + padding));
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        const QString bob = contact("Bob", "1999" + padding);
        // Only the last of the 2000 versions reaches the file.
        QCOMPARE(readBytes(path), fileOf({contact("Ann", "1"), bob}));

        f.rolodex.UpdateAddress("Ann", contact("Ann", "mine"));
        replaceByRename(path, fileOf({contact("Ann", "1"), bob, contact("Zoe", "theirs")}));
        // The base is the file as last saved. Ann is unchanged there, so our edit to Ann and their
        // new Zoe merge with no conflict.
        ReloadPlan plan = f.rolodex.PlanReload(path);
        QCOMPARE(plan.merge.changedOnBothSides, QStringList());
        f.rolodex.ApplyReload(plan);
        QCOMPARE(f.rolodex.GetAddress("Ann"), contact("Ann", "mine"));
        QCOMPARE(f.rolodex.GetAddress("Bob"), bob);
        QCOMPARE(f.rolodex.GetAddress("Zoe"), contact("Zoe", "theirs"));

        f.rolodex.UpdateAddress("Zoe", contact("Zoe", "mine too"));
        replaceByRename(path, fileOf({contact("Ann", "1"), bob, contact("Zoe", "theirs"), contact("Yan")}));
        // The base is now the file the first reload read, which already held Zoe "theirs". Their
        // side leaves Zoe unchanged, so our "mine too" wins without being reported.
        plan = f.rolodex.PlanReload(path);
        QCOMPARE(plan.merge.changedOnBothSides, QStringList());
        f.rolodex.ApplyReload(plan);
        QCOMPARE(f.rolodex.GetAddress("Ann"), contact("Ann", "mine"));
        QCOMPARE(f.rolodex.GetAddress("Zoe"), contact("Zoe", "mine too"));
        QCOMPARE(f.rolodex.GetAddress("Yan"), contact("Yan"));
        // Ann, Bob, Zoe and Yan give 4 records.
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(4));
    }

    void lockNamesItsOwnerBesideTheFile()
    {
        ScopedProgramFolder home("CORVANA_HOME");
        const QString file = home.filePath("friends.crv");
        // The lock path sits in the same folder as the file: ".~" + file name + ".lock", so
        // friends.crv gives .~friends.crv.lock.
        const QString lockPath = home.filePath(".~friends.crv.lock");
        QCOMPARE(RolodexLock::lockPathFor(file), lockPath);
        {
            RolodexLock lock;
            QCOMPARE(lock.acquire(file), RolodexLock::Outcome::Taken);
            LockOwner owner;
            QVERIFY(parseLockFileText(readBytes(lockPath), owner));
            // The lock file names this process by pid and host name, and parses back into
            // LockOwner::thisProcess().
            QCOMPARE(owner, LockOwner::thisProcess());
            QCOMPARE(owner.pid, QCoreApplication::applicationPid());
            QCOMPARE(owner.host, QSysInfo::machineHostName());
            // Taken again by the same process: still ours.
            RolodexLock again;
            // A lock file that names this very process does not block a second acquire in the same
            // process.
            QCOMPARE(again.acquire(file), RolodexLock::Outcome::Taken);
        }
        // Once both lock objects are out of scope, the lock file is gone.
        QVERIFY(!QFile::exists(lockPath));
    }

    // Each row places a lock file written for another owner, then expects an outcome. Process 1 on
    // this host is live, so the lock is held. A lock from another host is respected even though
    // pid 1 there cannot be checked. A dead pid on this host, or an unparsable file, is taken
    // over.
    void lockOfAnotherCorvana_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("garbled");
        QTest::addColumn<RolodexLock::Outcome>("outcome");
        const QString here = QSysInfo::machineHostName();
        // Process 1 always runs.
        QTest::newRow("running here") << here << qint64(1) << false << RolodexLock::Outcome::HeldBy;
        QTest::newRow("another machine") << "elsewhere.example" << qint64(1) << false << RolodexLock::Outcome::HeldBy;
        QTest::newRow("crashed here") << here << deadProcessId() << false << RolodexLock::Outcome::Taken;
        QTest::newRow("unreadable") << here << qint64(1) << true << RolodexLock::Outcome::Taken;
    }
    void lockOfAnotherCorvana()
    {
        QFETCH(QString, host);
        QFETCH(qint64, pid);
        QFETCH(bool, garbled);
        QFETCH(RolodexLock::Outcome, outcome);
        QVERIFY(pid > 0);
        ScopedProgramFolder home("CORVANA_HOME");
        const QString file = home.filePath("friends.crv");
        const QString lockPath = RolodexLock::lockPathFor(file);
        const LockOwner other{host, pid, "colleague"};
        // The length is given explicitly because the char-pointer constructor would stop at the
        // first zero byte and give an empty array.
        const QByteArray theirs = garbled ? QByteArray("\0\0", 2) : lockFileText(other);
        QVERIFY(writeBytes(lockPath, theirs));
        {
            RolodexLock lock;
            QCOMPARE(lock.acquire(file), outcome);
            if (outcome == RolodexLock::Outcome::HeldBy) {
                // When the lock is held by another owner, holder() gives that owner as written,
                // and this object does not hold the lock.
                QCOMPARE(lock.holder(), other);
                QVERIFY(!lock.holds());
            } else {
                LockOwner owner;
                // Taking over a stale or unreadable lock rewrites the lock file with this process
                // as owner.
                QVERIFY(parseLockFileText(readBytes(lockPath), owner));
                QCOMPARE(owner, LockOwner::thisProcess());
            }
        }
        // Only the lock made here goes with it.
        QCOMPARE(QFile::exists(lockPath), outcome == RolodexLock::Outcome::HeldBy);
        // A lock held by someone else is left byte for byte as it was.
        if (outcome == RolodexLock::Outcome::HeldBy)
            QCOMPARE(readBytes(lockPath), theirs);
        // A folder that is not there takes no lock.
        RolodexLock nowhere;
        // Without the folder, no lock file can be made, and the outcome is NotPossible rather than
        // Taken or HeldBy.
        QCOMPARE(nowhere.acquire(home.filePath("missing/friends.crv")), RolodexLock::Outcome::NotPossible);
    }

    // The steps cover every way another program writes: rename, in place, delete and create. Each
    // one must yield exactly one touched signal, and none may come after stop().
    void watchFollowsEveryWayOfWriting()
    {
        ScopedProgramFolder home("CORVANA_HOME");
        const QString path = home.filePath("a.crv");
        QVERIFY(writeBytes(path, "Ann\r\n"));
        RolodexFileWatch watch;
        QSignalSpy touched(&watch, &RolodexFileWatch::touched);
        watch.watch(path);
        // Replaced twice by a rename (the second needs the watch on the new
        // file), rewritten in place, deleted, created again, rewritten.
        const std::function<void()> steps[] = {
            [&] { replaceByRename(path, "Bob\r\n"); },     [&] { replaceByRename(path, "Cid\r\n"); },
            [&] { rewriteInPlace(path, "Dan\r\n"); },      [&] { QVERIFY(QFile::remove(path)); },
            [&] { QVERIFY(writeBytes(path, "Eve\r\n")); }, [&] { rewriteInPlace(path, "Fay\r\n"); },
        };
        for (const auto &step : steps) {
            touched.clear();
            step();
            // Waits up to five seconds for the first signal of the step.
            QVERIFY(touched.wait(5000));
            // One signal for the burst.
            QTest::qWait(RolodexFileWatch::SettleMilliseconds * 2);
            QCOMPARE(touched.size(), 1);
        }
        watch.stop();
        touched.clear();
        rewriteInPlace(path, "Gil\r\n");
        // Three settle periods with no signal show that stop() ended the watch.
        QTest::qWait(RolodexFileWatch::SettleMilliseconds * 3);
        QCOMPARE(touched.size(), 0);
    }
};

QTEST_GUILESS_MAIN(tst_SharedFile)
#include "tst_sharedfile.moc"

/*
 * Tests for loading and saving rolodex files. Each test builds a RolodexFixture, writes bytes to
 * disk with `f.file`, loads them with `GetFile` or `roundTrip`, and saves them with `SaveFile`. It
 * then checks the bytes written, the sorted name list, the status texts and the failure reported
 * in a `FileOutcome`. `splitLines` and `asSaved` give the expected line splitting and saved bytes.
 * Most tests also check that the fixture recorded no boxes.
 */
#include "corvana/records/NameListModel.h"
#include "corvana/records/RolodexFile.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "corvana/support/core_fixtures.h"
#include "corvana/support/small_file_system.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtTest>

#include <cerrno>

namespace {

// The lines of `bytes` as a rolodex file has them: CR LF, LF and CR each
// end a line; a last line needs no line end.
QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            // Empty lines are kept here as empty entries; `asSaved` is what drops them.
            lines.append(line);
            line.clear();
            // A CR directly followed by LF is one line end, so "a\r\nb" gives two lines rather
            // than a third empty one between them.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line.append(c);
        }
    }
    // Input "" gives no lines, while "\r\n" gives one empty line.
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

// What saving a loaded file writes: every non-empty line, ended by CR LF.
QByteArray asSaved(const QByteArray &bytes)
{
    QByteArray saved;
    for (const QByteArray &line : splitLines(bytes)) {
        // For example, "\r\nAnn\r\r\n" splits into "", "Ann" and "", and saves as "Ann\r\n".
        if (!line.isEmpty())
            saved += line + "\r\n";
    }
    return saved;
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    // A fixed seed makes the bytes the same on every run, so a failure can be reproduced.
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

} // namespace

// Each slot builds its own Fixture, so no state carries from one test or data row to the next.
class tst_RolodexFile : public QObject {
    Q_OBJECT

    using Fixture = RolodexFixture<>;

private slots:
    void linesEndInCrLfLfOrCr_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("names");
        // `GlobalSearch("")` lists every name, each followed by a tab; a name is the text of a
        // line before its first tab.
        QTest::newRow("CR LF") << QByteArray("Ann\tx\r\nBob\ty\r\n") << "Ann\tBob\t";
        QTest::newRow("LF") << QByteArray("Ann\tx\nBob\ty\n") << "Ann\tBob\t";
        QTest::newRow("CR") << QByteArray("Ann\tx\rBob\ty\r") << "Ann\tBob\t";
        // A line without a tab is a name on its own.
        QTest::newRow("mixed") << QByteArray("Ann\r\nBob\nCarl\rDora") << "Ann\tBob\tCarl\tDora\t";
        QTest::newRow("no final line end") << QByteArray("Ann\r\nBob") << "Ann\tBob\t";
        // These bytes hold six empty lines, in CR LF, LF and CR forms, all of which vanish on
        // load.
        QTest::newRow("empty lines") << QByteArray("\r\nAnn\r\n\r\n\n\rBob\r\r\n") << "Ann\tBob\t";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void linesEndInCrLfLfOrCr()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, names);
        Fixture f;
        // The load-and-save result must match `asSaved`: empty lines dropped and every line ended
        // by CR LF.
        QCOMPARE(f.roundTrip(bytes), asSaved(bytes));
        QCOMPARE(f.rolodex.GlobalSearch(""), names);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void readerSplitsLinesAcrossReads()
    {
        // A CR LF split at every power of two from 4 KB to 4 MB, whatever
        // the size of a read, and a CR alone before one, then lines of
        // random lengths with every kind of line end.
        QByteArray bytes;
        for (int power = 12; power <= 22; ++power) {
            const qsizetype boundary = qsizetype(1) << power;
            // At power 12 this adds 4095 'y' and then CR LF, which puts the CR at offset 4095 and
            // the LF at offset 4096. Each later power pads so its CR lands on the byte just before
            // the next boundary.
            bytes += QByteArray(boundary - 1 - bytes.size(), 'y') + "\r\n";
            if (power == 21)
                bytes += QByteArray(3 * boundary / 2 - 1 - bytes.size(), 'z') + "\rz";
        }
        QRandomGenerator random(7);
        const char *ends[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
        // The file is padded to 6 MiB with lines that are either under 300 bytes or up to 2 MiB
        // long. The "\r\n\r\n" end adds an empty line.
        while (bytes.size() < 6 * 1024 * 1024) {
            const int length = random.bounded(2) ? random.bounded(300) : random.bounded(1 << 21);
            bytes += QByteArray(length, 'x') + ends[random.bounded(4)];
        }
        Fixture f;
        const QString path = f.file("blocks.crv", bytes);
        RolodexLineReader reader(path);
        QVERIFY(reader.open());
        QList<QByteArray> lines;
        QByteArrayView line;
        while (reader.next(line))
            lines.append(line.toByteArray());
        QVERIFY(!reader.failed());
        // The sizes are compared first so a mismatch reports counts; the full comparison uses
        // QVERIFY on lists many megabytes long.
        QCOMPARE(lines.size(), splitLines(bytes).size());
        QVERIFY(lines == splitLines(bytes));
    }

    // Every row ends each line in CR LF and has no empty line, so saving must give back exactly
    // the input.
    void bothEncodingsComeBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray everyHighByte;
        for (int b = 0x80; b <= 0xFF; ++b)
            everyHighByte.append(char(b));
        QTest::newRow("ASCII") << QByteArray("Ann\tMain Street 1\t\t\t\t555-1234\r\n");
        QTest::newRow("UTF-8") << QByteArray("Zoë Müller\tStraße 5\t€ 20\r\nÅsa\t😀\tŁódź\r\n");
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBFZoë\tx\r\nBob\r\n");
        QTest::newRow("Windows-1252") << QByteArray("M\xFCller\t\x80 5\tCaf\xE9\r\nZo\xEB\t\x93quoted\x94\r\n");
        // This covers every byte from 0x80 to 0xFF, including those Windows-1252 leaves undefined;
        // `charactersAreReadRight` shows 0x81 read as U+0081.
        QTest::newRow("every Windows-1252 byte") << "Name\t" + everyHighByte + "\r\n";
        QTest::newRow("byte order mark, then Windows-1252") << QByteArray("\xEF\xBB\xBFM\xFCller\r\n");
        // The length of 10 is passed so the literal's embedded NUL bytes are kept instead of
        // ending the array at the first one.
        QTest::newRow("NUL bytes are kept") << QByteArray("A\0B\tx\r\n\0\r\n", 10);
        // C0 AF is not valid UTF-8, so the file is Windows-1252, and the later "Zo\xC3\xAB" must
        // still come back as the same bytes.
        QTest::newRow("overlong UTF-8 is Windows-1252") << QByteArray("\xC0\xAF\tx\r\nZo\xC3\xAB\r\n");
        QTest::newRow("UTF-8 surrogate is Windows-1252") << QByteArray("\xED\xA0\x80\r\n");
        // The literal is split because 'B' is a hex digit and would otherwise extend the \xBF
        // escape.
        QTest::newRow("a later line begins with a byte order mark") << QByteArray("Ann\r\n\xEF\xBB\xBF"
                                                                                  "Bob\tx\r\n");
    }
    void bothEncodingsComeBackByteForByte()
    {
        QFETCH(QByteArray, bytes);
        Fixture f;
        QCOMPARE(f.roundTrip(bytes), bytes);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void charactersAreReadRight()
    {
        Fixture f;
        QVERIFY(f.rolodex.GetFile(f.file("1252.crv", "M\xFCller\t\x80 5\x81\r\n")).succeeded());
        // 0xFC reads as ü, 0x80 as € and 0x81 as U+0081.
        QCOMPARE(f.rolodex.GetAddress(QStringLiteral("Müller")), QStringLiteral("Müller\t€ 5\u0081"));
        f.rolodex.EmptyCollection();
        QVERIFY(f.rolodex.GetFile(f.file("utf8.crv", "\xEF\xBB\xBFZo\xC3\xAB\tx\r\n")).succeeded());
        QCOMPARE(f.rolodex.GetAddress(QStringLiteral("Zoë")), QStringLiteral("Zoë\tx"));
        // The file turns out to be Windows-1252 only in its last line.
        f.rolodex.EmptyCollection();
        QVERIFY(f.rolodex.GetFile(f.file("late.crv", "Zo\xC3\xAB\r\nM\xFCller\r\n")).succeeded());
        // The last line makes the whole file Windows-1252, so the first line's C3 AB now reads as
        // "Ã«".
        QCOMPARE(f.rolodex.GlobalSearch(""), QStringLiteral("ZoÃ«\tMüller\t"));
        // The sorted list puts "Müller" before "ZoÃ«".
        QCOMPARE(f.names.entry(0), QStringLiteral("Müller"));
        // Only the file's own byte order mark is no character of a contact.
        f.rolodex.EmptyCollection();
        QVERIFY(f.rolodex
                    .GetFile(f.file("marks.crv", "\xEF\xBB\xBF\xEF\xBB\xBF"
                                                 "Ann\tx\r\n"))
                    .succeeded());
        QCOMPARE(f.rolodex.GetAddress(QStringLiteral("\uFEFFAnn")), QStringLiteral("\uFEFFAnn\tx"));
        QCOMPARE(f.names.entry(0), QStringLiteral("\uFEFFAnn"));
        // The search matches "ann" inside a name that starts with U+FEFF, whatever the case.
        QCOMPARE(f.rolodex.GlobalSearch("ann"), QStringLiteral("\uFEFFAnn\t"));
    }

    void editedContactsKeepTheFilesEncoding()
    {
        Fixture f;
        const QString path = f.file("1252.crv", "M\xFCller\ta\r\nZo\xEB\tb\r\n");
        QVERIFY(f.rolodex.GetFile(path).succeeded());
        f.rolodex.UpdateAddress(QStringLiteral("Zoë"), QStringLiteral("Zoë\tcafé"));
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // The file stays Windows-1252, so é is written as the single byte 0xE9.
        QCOMPARE(readBytes(path), QByteArray("M\xFCller\ta\r\nZo\xEB\tcaf\xE9\r\n"));

        // Text Windows-1252 cannot hold turns the whole file into UTF-8.
        f.rolodex.UpdateAddress(QStringLiteral("Zoë"), QStringLiteral("Zoë\tŁódź"));
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // Müller is rewritten as UTF-8 too, and no byte order mark is added.
        QCOMPARE(readBytes(path), QStringLiteral("Müller\ta\r\nZoë\tŁódź\r\n").toUtf8());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void newCollectionsAreUtf8()
    {
        Fixture f;
        // Loading a Windows-1252 file first shows that its encoding does not carry over past
        // `EmptyCollection`.
        QVERIFY(f.rolodex.GetFile(f.file("1252.crv", "M\xFCller\r\n")).succeeded());
        f.rolodex.EmptyCollection();
        f.rolodex.AddNewAddress(QStringLiteral("Zoë\tcafé"));
        const QString path = f.home.filePath("new.crv");
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QCOMPARE(readBytes(path), QByteArray("Zo\xC3\xAB\tcaf\xC3\xA9\r\n"));
    }

    void binaryFilesLoadWhatTheyCan()
    {
        Fixture f;
        const QByteArray bytes = randomBytes(256 * 1024, 42);
        QCOMPARE(f.roundTrip(bytes), asSaved(bytes));
        // Random bytes still contain many line ends, so well over a hundred records load.
        QVERIFY(f.rolodex.TotalRecords() > 100);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void onlyTextLooksLikeARolodexFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        QTest::newRow("a program") << readBytes("/bin/true") << false;
        // The literal is split so 'e' does not extend the \xDF escape.
        QTest::newRow("Windows-1252 rolodex") << QByteArray("M\xFCller\tStra\xDF"
                                                            "e 5\t\x80 5\r\nZo\xEB\tx\r\n")
                                              << true;
        QTest::newRow("UTF-8 rolodex") << QByteArray("\xEF\xBB\xBFZo\xC3\xAB\tx\r\nBob\n") << true;
        QTest::newRow("empty file") << QByteArray() << true;
        // The two NUL rows hold only if `TextCheckSize` is 4096: 4095 'a' plus NUL put the NUL
        // inside the checked block, and 4096 'a' put it just past it.
        QTest::newRow("NUL at the end of the first block") << QByteArray(4095, 'a') + '\0' << false;
        QTest::newRow("NUL after the first block") << QByteArray(4096, 'a') + '\0' << true;
        // Here 60 control bytes make up most of the 72 bytes; the next row has only form feed and
        // escape among text.
        QTest::newRow("mostly control characters") << QByteArray(60, '\x01') + QByteArray("Ann\tBerlin\r\n") << false;
        QTest::newRow("some control characters") << QByteArray("Ann\x0C\x1B\tBerlin\r\n") << true;
    }
    void onlyTextLooksLikeARolodexFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        // An empty row other than "empty file" means its source, such as /bin/true, could not be
        // read.
        QVERIFY(!bytes.isEmpty() || QTest::currentDataTag() == QByteArray("empty file"));
        QCOMPARE(LooksLikeText(bytes.left(TextCheckSize)), text);
        Fixture f;
        // `FileLooksLikeText` reads the file itself and must agree with the check on its first
        // block.
        QCOMPARE(FileLooksLikeText(f.file("x.crv", bytes)), text);
    }

    void aTenMegabyteLineLoads()
    {
        Fixture f;
        QByteArray bytes = "Huge\t" + QByteArray(10 * 1024 * 1024, 'x');
        // The line has no final line end, so saving appends CR LF.
        QCOMPARE(f.roundTrip(bytes), bytes + "\r\n");
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(1));
        // The text is ASCII, so the QString length equals the byte count, "Huge\t" included.
        QCOMPARE(f.rolodex.GetAddress("Huge").size(), bytes.size());
    }

    void aFileOfEmptyLinesIsAnEmptyRolodex()
    {
        Fixture f;
        QByteArray bytes;
        // Each round adds three empty lines (CR LF, LF, CR), 300 in all.
        for (int i = 0; i < 100; ++i)
            bytes += "\r\n\n\r";
        QVERIFY(f.rolodex.GetFile(f.file("empty.crv", bytes)).succeeded());
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
        QCOMPARE(f.names.count(), 0);
        QCOMPARE(f.names.currentIndex(), -1);
        // "Getting entry" advances every 100 lines read, even though none of them becomes a
        // contact.
        QCOMPARE(f.status.texts,
                 QStringList({"Getting entry 100", "Getting entry 200", "Getting entry 300", "Ready..."}));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void aLargeFileIsIndexedAndListedWhole()
    {
        // Past a hundred thousand contacts the index and the sorted list
        // are made on two processors at once.
        Fixture f;
        QByteArray bytes;
        for (int i = 0; i < 120000; ++i)
            bytes += QByteArray::number((i * 7919) % 120000).rightJustified(6, '0') + " Name\tTown "
                     + QByteArray::number(i) + "\r\n";
        QVERIFY(f.rolodex.GetFile(f.file("large.crv", bytes)).succeeded());
        QCOMPARE(f.names.count(), 120000);
        for (const int i : {0, 1, 59999, 119999}) {
            const QString name = QString::number(i).rightJustified(6, QLatin1Char('0')) + " Name";
            QCOMPARE(f.names.entry(i), name);
            QVERIFY(f.rolodex.GetAddress(name).startsWith(name + "\tTown "));
        }
        // After loading, the first entry is current and is the only one selected.
        QCOMPARE(f.names.currentIndex(), 0);
        QCOMPARE(f.names.selectedIndexes(), QList<int>({0}));
    }

    void unreadableFilesAreReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("no read permission") << "permission";
    }
    void unreadableFilesAreReported()
    {
        QFETCH(QString, kind);
        Fixture f;
        QString path;
        if (kind == "folder") {
            path = f.home.filePath("folder.crv");
            // `mkpath` puts a directory at the path the rolodex is asked to load.
            QVERIFY(QDir().mkpath(path));
        } else {
            path = f.file("secret.crv", "Ann\r\n");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            QFile probe(path);
            // A user who can read the file anyway, such as root, cannot test this case.
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("permission bits do not stop this user from reading");
        }
        const FileOutcome outcome = f.rolodex.GetFile(path);
        // The failure comes back through the outcome, with no box recorded.
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->step, FileProblem::Step::Getting);
        QCOMPARE(outcome.failure->path, path);
        QVERIFY(!outcome.failure->description.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(0));
        QCOMPARE(f.names.count(), 0);
    }

    void aFailedSaveShowsWhyAndLeavesThePreviousFileWhole_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("contacts");
        QTest::addColumn<bool>("fullBeforeSaving");
        // A large collection fails in the middle of writing; a small one
        // whose few bytes a write still takes fails when they go to the disk.
        QTest::newRow("file size limit, large collection") << "file size" << 20000 << false;
        QTest::newRow("file size limit, small collection") << "file size" << 3 << false;
        QTest::newRow("file system runs full while saving") << "full disk" << 20000 << false;
        QTest::newRow("file system full before saving") << "full disk" << 3 << true;
    }
    void aFailedSaveShowsWhyAndLeavesThePreviousFileWhole()
    {
        QFETCH(QString, limit);
        QFETCH(int, contacts);
        QFETCH(bool, fullBeforeSaving);
        Fixture f;
        // The small file system is 64 KB; without it, only the file size rows can run.
        SmallFileSystem disk(64 * 1024);
        QString folder = f.home.path();
        QString reason = qt_error_string(EFBIG);
        if (limit == "full disk") {
            if (!disk.isMounted())
                QSKIP(qPrintable(disk.reason()));
            folder = disk.path();
            reason = qt_error_string(ENOSPC);
        }
        const QByteArray previous = "Old\tcontact\r\n";
        const QString path = folder + "/friends.crv";
        QVERIFY(writeBytes(path, previous));
        QStringList filesBefore = {"friends.crv"};
        if (fullBeforeSaving) {
            QVERIFY(disk.fill());
            filesBefore.prepend("filler");
        }
        // At about 70 bytes a line, 20000 contacts are over a megabyte, and 3 contacts exceed 16
        // bytes.
        for (int i = 0; i < contacts; ++i)
            f.rolodex.AddNewAddress(QStringLiteral("Name %1\tA long enough address line for the file to grow").arg(i));

        FileOutcome outcome;
        if (limit == "file size") {
            // The limit lives only in this block, so it applies to this save alone: 64 KB for the
            // large collection and 16 bytes for the small one.
            const FileSizeLimit small(contacts > 100 ? 64 * 1024 : 16);
            QVERIFY(small.isActive());
            outcome = f.rolodex.SaveFile(path);
        } else {
            outcome = f.rolodex.SaveFile(path);
        }

        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->step, FileProblem::Step::Saving);
        QCOMPARE(outcome.failure->path, path);
        QCOMPARE(outcome.failure->description, reason);
        QVERIFY(f.boxes.boxes.isEmpty());
        // The previous file is intact and no other file is left behind; hidden files are listed so
        // a leftover temporary file would show.
        QCOMPARE(readBytes(path), previous);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), filesBefore);
        QCOMPARE(f.rolodex.TotalRecords(), qsizetype(contacts));
        // A failed save is not recorded as the last file.
        QCOMPARE(GetLastFile(), QString());

        // Once there is room again, the same collection is saved whole.
        QFile::remove(folder + "/filler");
        // The 20000 contacts need more than the 64 KB file system holds.
        if (limit == "full disk" && contacts > 100)
            return; // more than the small file system holds
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        // Each contact is one line, so the line count equals the number of contacts.
        QCOMPARE(splitLines(readBytes(path)).size(), contacts);
    }

    void aFolderInTheWayFailsAtTheRename()
    {
        // The new contents are complete before a folder of the file's name
        // stops them from taking its place.
        Fixture f;
        const QString path = f.home.filePath("friends.crv");
        QVERIFY(QDir().mkpath(path + "/kept"));
        f.rolodex.AddNewAddress("Ann\ta");

        const FileOutcome outcome = f.rolodex.SaveFile(path);
        QVERIFY(outcome.failure);
        // The save fails with EISDIR when the new contents cannot replace the folder.
        QCOMPARE(outcome.failure->description, qt_error_string(EISDIR));
        QCOMPARE(outcome.failure->path, path);
        QVERIFY(QFileInfo(path + "/kept").isDir());
        // The folder is not a file, so an empty list means no written contents were left behind.
        QCOMPARE(QDir(f.home.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void savingKeepsTheFilesPermissions()
    {
        Fixture f;
        const QString path = f.file("friends.crv", "Old\r\n");
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
        f.rolodex.AddNewAddress("Ann\ta");
        QVERIFY(f.rolodex.SaveFile(path).succeeded());
        QCOMPARE(readBytes(path), QByteArray("Ann\ta\r\n"));
        // The User flags describe the current user's access, which follows the owner bits, so they
        // are masked out before comparing.
        QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), permissions);
    }
};

QTEST_MAIN(tst_RolodexFile)
#include "tst_rolodexfile.moc"

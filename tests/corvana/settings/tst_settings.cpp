/*
 * Qt Test checks of the INI settings functions: how ReadIniString cleans and finds values, how
 * WriteIniString changes one line while keeping the file's line ends, encoding and byte order
 * mark, the helpers built on them for programs, minimize, font and last file, and how failed
 * writes land in SettingsProblems without any message box. Each test builds a Fixture, writes raw
 * bytes to the Corvana.ini of its fresh folder, calls the functions under test and compares
 * strings or exact file bytes.
 */
#include "corvana/settings/Settings.h"
#include "corvana/support/core_fixtures.h"
#include "corvana/support/small_file_system.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QtTest>

#include <cerrno>

using platform::MessageIcon;
using platform::RecordingDialogs;

namespace {

// Keeps every call as text in `calls`, so a test can compare the order of calls, and mirrors the
// list's contents in `items`.
class RecordingProgramList : public ProgramList {
public:
    void clear() override
    {
        calls << "clear";
        items.clear();
    }
    void addItem(const QString &title) override
    {
        calls << "add " + title;
        items << title;
    }
    // The count comes from `items`, so it reflects clears and additions made through this object.
    int count() const override { return int(items.size()); }
    // Only recorded; the row is not kept anywhere.
    void setCurrentRow(int row) override { calls << QStringLiteral("current %1").arg(row); }
    QStringList calls;
    QStringList items;
};

// Records caption changes and added elements with their index, in call order.
class RecordingProgramMenu : public ProgramMenu {
public:
    void setCaption(int index, const QString &caption) override
    {
        calls << QStringLiteral("caption %1 %2").arg(index).arg(caption);
    }
    void addElement(int index, const QString &caption) override
    {
        calls << QStringLiteral("add %1 %2").arg(index).arg(caption);
    }
    QStringList calls;
};

} // namespace

// Each test builds its own Fixture, so every test starts with an empty folder and no recorded
// boxes.
class tst_Settings : public QObject {
    Q_OBJECT

    struct Fixture {
        // The folder whose Corvana.ini SettingsFilePath is expected to name; the first test
        // compares the two.
        ScopedProgramFolder home{"CORVANA_HOME"};
        // An empty `boxes.boxes` at the end of a test means no message box was shown.
        RecordingDialogs boxes;
        QString ini() const { return home.filePath("Corvana.ini"); }
        void write(const QByteArray &bytes) const { QVERIFY(writeBytes(ini(), bytes)); }
    };

private slots:
    // Without a file, every read gives its default, and the later existence check shows that
    // reading alone does not create the file.
    void withoutAFileEverythingHasItsDefault()
    {
        Fixture f;
        QCOMPARE(SettingsFilePath(), f.ini());
        const ProgramSettings settings = ReadIniSettings();
        QCOMPARE(settings.DefaultFont, QString("Arial"));
        QCOMPARE(settings.DefaultSize, QString("8"));
        QCOMPARE(settings.ModemPort, QString());
        QCOMPARE(ReadIniString("Settings", "Field1"), QString());
        QCOMPARE(GetLastFile(), QString());
        QVERIFY(!IsMinimizeSet());
        QVERIFY(RegisteredProgramTitles().isEmpty());
        QVERIFY(!QFileInfo::exists(f.ini())); // reading creates nothing

        // The first write creates the file with the section header and CR LF line ends.
        QVERIFY(storeSetting("LastFile", "File", "/home/ann/friends.crv"));
        QCOMPARE(readBytes(f.ini()), QByteArray("[LastFile]\r\nFile=/home/ann/friends.crv\r\n"));
        QCOMPARE(GetLastFile(), QString("/home/ann/friends.crv"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // Each row gives the raw file bytes, the section and key asked for, and the text ReadIniString
    // must return.
    void valuesReadBackCleaned_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray font = "[Font]\r\nDefaultFont=Courier\r\n";
        QTest::newRow("plain") << font << "Font"
                               << "DefaultFont"
                               << "Courier";
        QTest::newRow("names ignore case") << QByteArray("[fOnT]\r\ndefaultFONT=Courier\r\n") << "FONT"
                                           << "DefaultFont"
                                           << "Courier";
        QTest::newRow("spaces at the ends") << QByteArray("[Font]\r\nDefaultFont=   Times New Roman  \r\n") << "Font"
                                            << "DefaultFont"
                                            << "Times New Roman";
        QTest::newRow("spaces around the key") << QByteArray("[Font]\r\n  DefaultFont  =  Courier\r\n") << "Font"
                                               << "DefaultFont"
                                               << "Courier";
        // The value holds 254 'a' and 46 'b', 300 characters in all; only the 254 'a' come back,
        // so read values are cut at 254 characters.
        QTest::newRow("300 characters") << "[Report]\r\nTitle=" + QByteArray(254, 'a') + QByteArray(46, 'b') << "Report"
                                        << "Title" << QString(254, QLatin1Char('a'));
        // The explicit length 22 keeps the embedded NULs, which would otherwise end the literal:
        // 10 bytes of header, "Title=a" (17), NUL, "b", NUL and CR LF. The first NUL becomes the
        // inner space and the trailing one is trimmed.
        QTest::newRow("NUL becomes a space") << QByteArray("[Report]\r\nTitle=a\0b\0\r\n", 22) << "Report"
                                             << "Title"
                                             << "a b";
        // Only the first '=' separates the key from its value.
        QTest::newRow("equals sign in the value") << QByteArray("[Programs]\r\n0_Path=/bin/x --a=b\r\n") << "Programs"
                                                  << "0_Path"
                                                  << "/bin/x --a=b";
        QTest::newRow("empty value") << QByteArray("[Modem]\r\nPort=\r\n") << "Modem"
                                     << "Port"
                                     << "";
        QTest::newRow("missing key") << font << "Font"
                                     << "DefaultSize"
                                     << "";
        QTest::newRow("missing section") << font << "Modem"
                                         << "Port"
                                         << "";
        // A key counts only under its own section: Port is under Modem, so Font gives nothing.
        QTest::newRow("key of another section") << QByteArray("[Modem]\r\nPort=1\r\n[Font]\r\n") << "Font"
                                                << "Port"
                                                << "";
        // Key names match without regard to case, and the first match wins.
        QTest::newRow("first of two keys") << QByteArray("[Modem]\r\nPort=1\r\nport=2\r\n") << "Modem"
                                           << "Port"
                                           << "1";
        QTest::newRow("first of two sections") << QByteArray("[Modem]\r\nPort=1\r\n[MODEM]\r\nPort=2\r\n") << "Modem"
                                               << "Port"
                                               << "1";
        // A line starting with ';' is a comment, even when it looks like a key.
        QTest::newRow("comment is no key") << QByteArray("[Modem]\r\n;Port=1\r\n") << "Modem"
                                           << "Port"
                                           << "";
        // Lone LF and lone CR are line ends too, in this row and the next.
        QTest::newRow("LF line ends") << QByteArray("[Modem]\nPort=3\n") << "Modem"
                                      << "Port"
                                      << "3";
        QTest::newRow("CR line ends") << QByteArray("[Modem]\rPort=3\r") << "Modem"
                                      << "Port"
                                      << "3";
        // The single-byte Windows-1252 file here and the UTF-8 file with a byte order mark in the
        // next row must read back as the same string.
        QTest::newRow("Windows-1252") << QByteArray("[Settings]\r\nField1=Stra\xDF"
                                                    "e\r\n")
                                      << "Settings"
                                      << "Field1"
                                      << "Straße";
        QTest::newRow("UTF-8 with byte order mark") << QByteArray("\xEF\xBB\xBF[Settings]\r\nField1=Stra\xC3\x9F"
                                                                  "e\r\n")
                                                    << "Settings"
                                                    << "Field1"
                                                    << "Straße";
        // Spaces around the brackets and around the name inside them are ignored.
        QTest::newRow("spaced section name") << QByteArray("  [ Font ]  \r\nDefaultFont=Courier\r\n") << "Font"
                                             << "DefaultFont"
                                             << "Courier";
    }
    // Writes the row's bytes as the settings file and reads one value back.
    void valuesReadBackCleaned()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        Fixture f;
        f.write(file);
        QCOMPARE(ReadIniString(section, key), expected);
    }

    // fromUtf8 with length 9 keeps the NULs: "  a\0b  \0\0" becomes "  a b    " once the NULs are
    // spaces, and trimming leaves "a b".
    void cleanIniValueTurnsNulsIntoSpacesAndTrims()
    {
        QCOMPARE(CleanIniValue(QString::fromUtf8("  a\0b  \0\0", 9)), QString("a b"));
        QCOMPARE(CleanIniValue("\tx\t"), QString("\tx\t")); // only spaces are trimmed
    }

    // Each row gives the file before, the section, key and value written, and the exact bytes
    // expected afterwards.
    void writesChangeOnlyTheirOwnLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");
        // A comment, blank lines and a line without '=' must all survive a write untouched.
        const QByteArray commented = "; Corvana settings\r\n\r\n[Font]\r\nDefaultFont=Arial\r\nDefaultSize=8\r\n"
                                     "odd line\r\n\r\n[Modem]\r\nPort=1\r\n";
        QTest::newRow("changes the key's line")
            << commented << "Font"
            << "DefaultSize"
            << "10"
            << QByteArray("; Corvana settings\r\n\r\n[Font]\r\nDefaultFont=Arial\r\nDefaultSize=10\r\n"
                          "odd line\r\n\r\n[Modem]\r\nPort=1\r\n");
        // Only the text after '=' changes; the file's spelling of the key and the spaces around it
        // stay.
        QTest::newRow("keeps the file's spelling of the key") << QByteArray("[font]\r\n defaultsize =8\r\n") << "Font"
                                                              << "DefaultSize"
                                                              << "12" << QByteArray("[font]\r\n defaultsize =12\r\n");
        // A new key goes after the last key of its section, before the blank line that precedes
        // the next section.
        QTest::newRow("adds the key at the end of its section")
            << QByteArray("[Font]\r\nDefaultFont=Arial\r\n\r\n[Modem]\r\nPort=1\r\n") << "Font"
            << "DefaultSize"
            << "8" << QByteArray("[Font]\r\nDefaultFont=Arial\r\nDefaultSize=8\r\n\r\n[Modem]\r\nPort=1\r\n");
        // A missing section is appended after the last line, with its key.
        QTest::newRow("adds the section at the end of the file")
            << QByteArray("[Font]\r\nDefaultFont=Arial\r\n") << "Modem"
            << "Port"
            << "2" << QByteArray("[Font]\r\nDefaultFont=Arial\r\n[Modem]\r\nPort=2\r\n");
        // A last line without a line end gets one before anything is appended.
        QTest::newRow("ends the last line first")
            << QByteArray("[Font]\r\nDefaultFont=Arial") << "Modem"
            << "Port"
            << "2" << QByteArray("[Font]\r\nDefaultFont=Arial\r\n[Modem]\r\nPort=2\r\n");
        // New lines take the file's own line end, here LF.
        QTest::newRow("keeps LF line ends") << QByteArray("[Font]\nDefaultFont=Arial\n") << "Font"
                                            << "DefaultSize"
                                            << "8" << QByteArray("[Font]\nDefaultFont=Arial\nDefaultSize=8\n");
        // A value that Windows-1252 can hold is written in that encoding, so the old bytes stay as
        // they were.
        QTest::newRow("stays Windows-1252") << QByteArray("[Settings]\r\nField1=Stra\xDF"
                                                          "e\r\n")
                                            << "Settings"
                                            << "Field2"
                                            << "Café"
                                            << QByteArray("[Settings]\r\nField1=Stra\xDF"
                                                          "e\r\nField2=Caf\xE9\r\n");
        // A value that Windows-1252 cannot hold makes the whole file UTF-8, the older value
        // included.
        QTest::newRow("becomes UTF-8 rather than lose a character")
            << QByteArray("[Settings]\r\nField1=Stra\xDF"
                          "e\r\n")
            << "Settings"
            << "Field2"
            << "Łódź" << QStringLiteral("[Settings]\r\nField1=Straße\r\nField2=Łódź\r\n").toUtf8();
        QTest::newRow("keeps the byte order mark") << QByteArray("\xEF\xBB\xBF[Modem]\r\nPort=1\r\n") << "Modem"
                                                   << "Port"
                                                   << "4" << QByteArray("\xEF\xBB\xBF[Modem]\r\nPort=4\r\n");
        // Each CR and each LF becomes one space, so CR LF gives two: "One\r\nTwo" gives "One
        // Two". The next section stays intact because the value stays on one line.
        QTest::newRow("line breaks in a value become spaces")
            << QByteArray("[Report]\r\nTitle=x\r\n[Font]\r\n") << "Report"
            << "Title"
            << "One\r\nTwo\nThree\rFour" << QByteArray("[Report]\r\nTitle=One  Two Three Four\r\n[Font]\r\n");
    }
    // Besides the bytes, a successful write must report no problems and show no box.
    void writesChangeOnlyTheirOwnLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        Fixture f;
        f.write(before);
        SettingsProblems problems;
        QVERIFY(WriteIniString(section, key, value, problems));
        QVERIFY(problems.isEmpty());
        QCOMPARE(readBytes(f.ini()), after);
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // One file serves the minimize, program, modem, font and last-file helpers in turn.
    void helpersReadAndWriteTheirKeys()
    {
        Fixture f;
        f.write("[Screen]\r\nMinimize=true\r\n[Programs]\r\n0_Prog=Writer\r\n0_Path=/usr/bin/writer\r\n"
                "1_Prog=Paint\r\n1_Path=/usr/bin/paint\r\n3_Prog=Never read\r\n[Modem]\r\nPort=3\r\n");
        // The file holds "true" in lower case, which IsMinimizeSet does not accept.
        QVERIFY(!IsMinimizeSet()); // only "True" exactly counts
        SettingsProblems problems;
        // SaveMinimize stores "True" or "False"; the second call's text is read back directly.
        SaveMinimize(true, problems);
        QVERIFY(IsMinimizeSet());
        SaveMinimize(false, problems);
        QCOMPARE(ReadIniString("Screen", "Minimize"), QString("False"));

        QCOMPARE(GetProgramTitle(1), QString("Paint"));
        QCOMPARE(GetProgramPath(0), QString("/usr/bin/writer"));
        // Index 2 has no keys, so the path is empty.
        QCOMPARE(GetProgramPath(2), QString());
        // The titles stop at the first missing index: 0 and 1 are listed, 2 is absent, so 3_Prog
        // is never read.
        QCOMPARE(RegisteredProgramTitles(), QStringList({"Writer", "Paint"}));

        // The stale item makes sure FillProgramList clears before adding; the first row is
        // selected after the titles.
        RecordingProgramList list;
        list.items << "stale";
        FillProgramList(list);
        QCOMPARE(list.calls, QStringList({"clear", "add Writer", "add Paint", "current 0"}));
        // The menu's first title goes into the caption of its existing element 0; later ones are
        // added with their index.
        RecordingProgramMenu menu;
        LoadProgramMenu(menu);
        QCOMPARE(menu.calls, QStringList({"caption 0 Writer", "add 1 Paint"}));

        ProgramSettings settings = ReadIniSettings();
        QCOMPARE(settings.ModemPort, QString("3"));
        settings.DefaultFont = "DejaVu Sans";
        settings.DefaultSize = "11";
        SaveFontSettings(settings, problems);
        settings = ReadIniSettings();
        QCOMPARE(settings.DefaultFont, QString("DejaVu Sans"));
        QCOMPARE(settings.DefaultSize, QString("11"));

        SaveLastFile("/data/friends.crv", problems);
        QCOMPARE(GetLastFile(), QString("/data/friends.crv"));
        QVERIFY(problems.isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // An empty title at index 0 ends the list, so "Hidden" at index 1 never shows. The list is
    // only cleared, with no row selected, and the menu keeps element 0 with an empty caption.
    void withoutProgramsTheListIsEmptyAndTheMenuKeepsOneElement()
    {
        Fixture f;
        f.write("[Programs]\r\n0_Prog=\r\n1_Prog=Hidden\r\n");
        RecordingProgramList list;
        FillProgramList(list);
        QCOMPARE(list.calls, QStringList({"clear"}));
        RecordingProgramMenu menu;
        LoadProgramMenu(menu);
        QCOMPARE(menu.calls, QStringList({"caption 0 "}));
    }

    // Two ways to make every write fail: a folder stands where the file should be, or the program
    // folder would have to lie under a plain file.
    void failedWritesReportOneProblemPerKey_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("settings file is a folder") << "folder";
        QTest::newRow("program folder cannot exist") << "under a file";
    }
    // SaveFontSettings writes two keys, so two failures are expected, each with the section, key
    // and value it tried to store.
    void failedWritesReportOneProblemPerKey()
    {
        QFETCH(QString, kind);
        Fixture f;
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(f.ini()));
        } else {
            QVERIFY(writeBytes(f.home.filePath("plain file"), "x"));
            // Moving CORVANA_HOME under a plain file makes the system report ENOTDIR, which the
            // check below expects word for word.
            qputenv("CORVANA_HOME", f.home.filePath("plain file/corvana").toLocal8Bit());
        }
        ProgramSettings settings;
        settings.DefaultFont = "Arial";
        settings.DefaultSize = "8";
        SettingsProblems problems;
        SaveFontSettings(settings, problems);
        QCOMPARE(problems.size(), 2);
        // The system's description of the failure, the file and what was to be stored.
        const QString reason = problems[0].description;
        QVERIFY2(!reason.isEmpty() && reason != "Unknown error", qPrintable(reason));
        if (kind == "under a file")
            QCOMPARE(reason, qt_error_string(ENOTDIR));
        const QStringList written = {problems[0].section + " " + problems[0].key + " " + problems[0].value,
                                     problems[1].section + " " + problems[1].key + " " + problems[1].value};
        QCOMPARE(written, QStringList({"Font DefaultFont Arial", "Font DefaultSize 8"}));
        // Both keys failed for the same reason, and the problem names the settings file path.
        QCOMPARE(problems[1].description, reason);
        QCOMPARE(problems[0].path, SettingsFilePath());
        // A failed WriteIniString returns false and appends to the same list, giving a third
        // problem.
        QVERIFY(!WriteIniString("Modem", "Port", "2", problems));
        QCOMPARE(problems.size(), 3);
        QVERIFY(f.boxes.boxes.isEmpty()); // the window shows them
        // The program goes on with the values in memory; reads give the defaults.
        QCOMPARE(settings.DefaultFont, QString("Arial"));
        // The failed write leaves reads at their default.
        QCOMPARE(ReadIniString("Modem", "Port"), QString());
        if (kind == "folder")
            QVERIFY(QFileInfo(f.ini()).isDir());
    }

    // Two ways to run out of space during a write: a per-file size limit, or a full small file
    // system.
    void aFullDiskKeepsTheSettingsFileWhole_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::newRow("file size limit") << "file size";
        QTest::newRow("full file system") << "full disk";
    }
    // A failed write must leave the old file byte for byte, with no other file left beside it.
    void aFullDiskKeepsTheSettingsFileWhole()
    {
        QFETCH(QString, limit);
        Fixture f;
        SmallFileSystem disk(64 * 1024);
        // The file size row expects EFBIG; the full disk row moves CORVANA_HOME onto the 64 KiB
        // file system and expects ENOSPC instead. Without that file system the row is skipped with
        // its reason.
        QString reason = qt_error_string(EFBIG);
        if (limit == "full disk") {
            if (!disk.isMounted())
                QSKIP(qPrintable(disk.reason()));
            qputenv("CORVANA_HOME", QFile::encodeName(disk.path()));
            reason = qt_error_string(ENOSPC);
        }
        const QByteArray before = "[Font]\r\nDefaultFont=Arial\r\n[LastFile]\r\nFile=/data/old.crv\r\n";
        // Written through SettingsFilePath, so the file follows CORVANA_HOME onto the small file
        // system in the full disk row.
        QVERIFY(writeBytes(SettingsFilePath(), before));

        bool written = true;
        SettingsProblems problems;
        if (limit == "full disk") {
            QVERIFY(disk.fill());
            written = WriteIniString("LastFile", "File", "/data/new.crv", problems);
        } else {
            // The limit lives only in this block, so only this one write runs under it; the
            // 59-byte file already exceeds 16 bytes.
            const FileSizeLimit small(16);
            QVERIFY(small.isActive());
            written = WriteIniString("LastFile", "File", "/data/new.crv", problems);
        }
        QVERIFY(!written);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems[0].description, reason);
        QCOMPARE(problems[0].value, QString("/data/new.crv"));
        // The settings file must be unchanged after the failed rewrite.
        QCOMPARE(readBytes(SettingsFilePath()), before);
        QStringList files = {"Corvana.ini"};
        if (limit == "full disk")
            files.append("filler");
        // Hidden files are listed too, so any file the write left behind would show up; on the
        // full disk only the filler that used up the space may remain.
        QCOMPARE(QDir(QFileInfo(SettingsFilePath()).path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
        // Reads still give the old value from the intact file.
        QCOMPARE(GetLastFile(), QString("/data/old.crv"));
    }
};

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"

/*
 * Tests the association helpers: the file request built from a program title, editing the
 * tab-separated title and command pairs by index, splitting a command line at a registered path or
 * an existing executable, and starting a program with the file as one argument. The start tests
 * write a settings file into a scoped program folder, and a recording program reports the
 * arguments it got.
 */
#include "corvana/associations/Associations.h"
#include "corvana/associations/CommandLine.h"
#include "corvana/settings/Settings.h"
#include "support/RecordingProgram.h"
#include "support/ScopedProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The associations held for a contact and how their command lines start.
class tst_CommandLine : public QObject {
    Q_OBJECT

    static void writeSettings(const ScopedProgramFolder &home, const QByteArray &text)
    {
        // The settings file sits in the program folder; the start test writes program 0's path
        // here and reads it back with GetProgramPath(0).
        QFile ini(home.filePath(QStringLiteral("Corvana.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

private slots:
    void fileDialogFollowsTheProgramTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initialName");
        QTest::addColumn<int>("filterIndex");
        // The filter index counts from 1 in the order of the filter's pairs; 5 is All files.
        QTest::newRow("word") << "Microsoft Word"
                              << "*.doc" << 1;
        // The name matches without regard to case, with other words around it.
        QTest::newRow("excel, lower case") << "excel 97"
                                           << "*.xls" << 2;
        QTest::newRow("powerpoint") << "PowerPoint"
                                    << "*.ppt" << 3;
        QTest::newRow("visual basic") << "Visual Basic 6"
                                      << "*.vbp" << 4;
        // When a title names two programs, Word is checked first.
        QTest::newRow("word before excel") << "Excel and Word"
                                           << "*.doc" << 1;
        QTest::newRow("other") << "Notepad"
                               << "*.*" << 5;
        // An empty title falls to All files, like an unknown one.
        QTest::newRow("empty") << ""
                               << "*.*" << 5;
    }
    void fileDialogFollowsTheProgramTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, initialName);
        QFETCH(int, filterIndex);
        const platform::OpenFileRequest request = associationFileRequest(title);
        QCOMPARE(request.title, "Associate file with " + title);
        QCOMPARE(request.filter, QString("Microsoft Word (*.doc)|*.doc|Microsoft Excel (*.xls)|*.xls|"
                                         "Microsoft PowerPoint (*.ppt)|*.ppt|Microsoft Visual Basic (*.vbp)|*.vbp|"
                                         "All files (*.*)|*.*"));
        QCOMPARE(request.initialName, initialName);
        QCOMPARE(request.filterIndex, filterIndex);
    }

    void pairsAreChangedByPosition()
    {
        // The second title is part of the first title and of both command lines.
        const QString pairs = "\tLetter two\t/e /letter two\tLetter\t/e /letter\tSheet\t/s /sheet";
        // Renaming index 1 changes only the second pair's title, not the "Letter" inside the first
        // title or the command lines, so the change goes by field position, not by text.
        QCOMPARE(renameAssociation(pairs, 1, "Reply"),
                 QString("\tLetter two\t/e /letter two\tReply\t/e /letter\tSheet\t/s /sheet"));
        QCOMPARE(removeAssociation(pairs, 1), QString("\tLetter two\t/e /letter two\tSheet\t/s /sheet"));
        // Removing index 2 first keeps indexes 0 and 1 in place; then removing index 0 leaves only
        // Letter.
        QCOMPARE(removeAssociation(removeAssociation(pairs, 2), 0), QString("\tLetter\t/e /letter"));
        // An index that names no pair changes nothing.
        for (int index : {-1, 3}) {
            // Three pairs give valid indexes 0 to 2.
            QCOMPARE(renameAssociation(pairs, index, "X"), pairs);
            QCOMPARE(removeAssociation(pairs, index), pairs);
        }
        // An empty list gains the leading tab that each pair begins with.
        QCOMPARE(appendAssociation(QString(), "A", "/e /a"), QString("\tA\t/e /a"));
        // A title never splits the record it is stored in.
        QCOMPARE(appendAssociation(QString(), "a\tb\nc", "/e /a"), QString("\ta b c\t/e /a"));
        QCOMPARE(renameAssociation(pairs, 0, "x\ry"),
                 QString("\tx y\t/e /letter two\tLetter\t/e /letter\tSheet\t/s /sheet"));
        // Spaces and semicolons are fine; only a tab or newline would break the record.
        QVERIFY(fitsInRecord("/home/a b;c.doc"));
        QVERIFY(!fitsInRecord("/home/a\tb.doc"));
        QVERIFY(!fitsInRecord("/home/a\nb.doc"));

        const QString record = "Ann\t\t\t\t\t\t\t\t\t\t\t\t\t\tLetter\t/e /letter\tSheet\t/s /sheet";
        // The pairs follow the contact's other fields. An index past the last pair, or an empty
        // record, gives an empty command line.
        QCOMPARE(associationCommandLine(record, 0), QString("/e /letter"));
        QCOMPARE(associationCommandLine(record, 1), QString("/s /sheet"));
        QCOMPARE(associationCommandLine(record, 2), QString());
        QCOMPARE(associationCommandLine(QString(), 0), QString());
        // Program and file are joined with one space and no quoting; startCommandLine() splits
        // them again.
        QCOMPARE(MakeCommandLine("C:\\APPS\\EDIT.EXE", "c:\\docs\\letter.doc"),
                 QString("C:\\APPS\\EDIT.EXE c:\\docs\\letter.doc"));
    }

    void commandLineSplitsAtAKnownProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Both programs sit in a folder with a space in its name, and one program name is a prefix
        // of the other.
        const QString tools = dir.filePath("my tools");
        RecordingProgram editor(tools, "edit");
        RecordingProgram editorPlus(tools, "edit plus");
        const QString registered = "/opt/office suite/writer";

        struct Case {
            const char *what;
            QString line;
            QString program;
            QStringList arguments;
        };
        const Case cases[] = {
            {"registered, spaces in both paths", registered + " /home/a b/x.doc", registered, {"/home/a b/x.doc"}},
            {"registered, mixed case line", "/OPT/Office Suite/Writer /home/X.doc", registered, {"/home/X.doc"}},
            {"registered, nothing after it", registered, registered, {}},
            {"executable, longest wins", editorPlus.path() + " /d/e f.doc", editorPlus.path(), {"/d/e f.doc"}},
            {"executable, spaces in its folder", editor.path() + " /d/x.doc", editor.path(), {"/d/x.doc"}},
            {"shell text is a file name",
             editor.path() + " /d/a;b $(touch x) 'q\".doc",
             editor.path(),
             {"/d/a;b $(touch x) 'q\".doc"}},
        };
        for (const Case &c : cases) {
            // "/opt/office" is a prefix of the registered path, so the longer registered path must
            // win.
            const std::optional<ProgramCall> call = splitCommandLine(c.line, {"/opt/office", registered});
            QVERIFY2(call, c.what);
            QVERIFY2(call->program == c.program, c.what);
            QVERIFY2(call->arguments == c.arguments, c.what);
        }
        // A registered path must end where a space or the line ends.
        QVERIFY(!splitCommandLine(registered + "2 /x.doc", {registered}));
        // No known program at the start: nothing may be started, not even
        // what the system would find on its search path.
        for (const QString &line : {QString("sh -c 'touch x'"), QString("C:\\APPS\\EDIT.EXE c:\\docs\\letter.doc"),
                                    tools + " /x.doc", QString()})
            QVERIFY2(!splitCommandLine(line, {registered}), qPrintable(line));
    }

    void startHandsTheFileToTheProgramAsOneArgument()
    {
        ScopedProgramFolder home("CORVANA_HOME");
        RecordingProgram program(home.filePath("my programs"), "viewer");
        writeSettings(home, "[Programs]\n0_Prog=Viewer\n0_Path=" + program.path().toUtf8() + "\n");
        // A folder name full of shell syntax and a file name with spaces and an apostrophe: any
        // shell between the program and the file would run the touch commands or split the name.
        const QString documents = home.filePath("Letters; $(touch pwned) `touch pwned2` & \"x\"");
        QVERIFY(QDir().mkpath(documents));
        const QString file = documents + "/Reply to Ann's letter.DOC";

        const StartResult result = startCommandLine(MakeCommandLine(GetProgramPath(0), file));
        QVERIFY2(result.started, qPrintable(result.error));
        // The program runs on its own, so the test waits for its record.
        QTRY_VERIFY(program.hasRun());
        QCOMPARE(program.arguments(), QStringList{file});
        QVERIFY(!QFile::exists(home.filePath("pwned")));
        QVERIFY(!QFile::exists(documents + "/pwned2"));
        // No touch command ran; this is checked in the program folder, the documents folder and
        // the working folder.
        QVERIFY(!QFile::exists("pwned") && !QFile::exists("pwned2"));
    }

    void startFailuresSayWhy()
    {
        ScopedProgramFolder home("CORVANA_HOME");
        writeSettings(home, "[Programs]\n0_Prog=Gone\n0_Path=" + home.filePath("gone").toUtf8() + "\n");
        // The registered file does not exist, so starting fails with the system's description.
        const StartResult missing = startCommandLine(home.filePath("gone") + " /x.doc");
        QVERIFY(!missing.started);
        QVERIFY2(!missing.error.isEmpty(), "the system's description");
        QVERIFY(!startCommandLine(QString()).error.isEmpty());
        // A line that starts with no known program is never started.
        QVERIFY(!startCommandLine("C:\\APPS\\EDIT.EXE c:\\docs\\letter.doc").started);
    }
};

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"

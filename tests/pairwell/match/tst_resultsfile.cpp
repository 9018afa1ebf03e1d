/*
 * Tests how match results are laid out, stored and printed. ResultsFileLines turns the searching
 * member's names and the MatchRow rows into a title, a column heading and padded rows.
 * EncodeResultsFile and DecodeResultsFile turn those lines into bytes and back, and
 * WriteResultsFile and ReadResultsFile move them through ResultsFilePath. PrintMatchReport prints
 * the lines: a RecordingPrinter captures each call's text, font, position and orientation. With
 * PAIRWELL_PRINT_PDF set, a real print run writes a PDF whose word positions readPdfText recovers,
 * and the tests that need that PDF skip when it cannot be read.
 */
#include "pairwell/match/MatchReport.h"
#include "pairwell/match/ResultsFile.h"
#include "pairwell/print/PairwellPrinting.h"
#include "platform/printing/PrintRuns.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/PdfText.h"
#include "support/ScopedProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// These are the four lines every results file starts with: the title, a line holding one space,
// the column names and 76 dashes, each ended by CR LF. The "no rows" case expects exactly these.
const QByteArray heading = "Best matches for Ann Lee:\r\n"
                           " \r\n"
                           "First Name    Last Name       Home Phone Number      # of Matching Answers\r\n"
                           + QByteArray(76, '-') + "\r\n";

QByteArray sp(int count)
{
    return QByteArray(count, ' ');
}

} // namespace

class tst_ResultsFile : public QObject {
    Q_OBJECT
private slots:
    void linesAsStored_data();
    void linesAsStored();
    void encodingFollowsTheText_data();
    void encodingFollowsTheText();
    void writeAndReadBack();
    void failuresCarryTheSystemsWords();
    void reportPrintsTheFileLines();
    void reportColumnsLineUpOnPaper();
    void reportFitsThePaper_data();
    void reportFitsThePaper();
    void longRowsKeepPhoneAndScoreOnPaper();
};

void tst_ResultsFile::linesAsStored_data()
{
    QTest::addColumn<QList<MatchRow>>("rows");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("no rows") << QList<MatchRow>{} << heading;
    // Column ends come from the first row. Al is padded with 10 spaces to 12 characters, so
    // Christopher (11 characters) gets 1 space; Smith takes 15 spaces to reach 20, so Li takes 18.
    // The line puts the phone before the score, although MatchRow lists the score third.
    QTest::newRow("the first row's lengths set the columns")
        << QList<MatchRow>{{"Al", "Smith", "17", "555-1234"}, {"Christopher", "Li", "12", "555-9876"}}
        << heading + "Al" + sp(10) + "Smith" + sp(15) + "555-1234" + sp(17) + "17\r\n" + "Christopher" + sp(1) + "Li"
               + sp(18) + "555-9876" + sp(17) + "12\r\n";
    // Padding is counted from trimmed lengths, while values are written untrimmed. " Bo " trims to
    // 2 characters like Bo, so it also gets 10 spaces; "12 " trims to 2, so the 17 spaces after
    // "1" become 16.
    QTest::newRow("values written as they are, measured trimmed")
        << QList<MatchRow>{{"Bo", "Ek", "50", "1"}, {" Bo ", "Eke", "9", "12 "}}
        << heading + "Bo" + sp(10) + "Ek" + sp(15) + "1" + sp(17) + "50\r\n" + " Bo " + sp(10) + "Eke" + sp(14) + "12 "
               + sp(16) + "9\r\n";
    // Other tools may store a TAB; a viewer would move it to a tab stop.
    QTest::newRow("a TAB is a space") << QList<MatchRow>{{"Al\tBo", "Smith", "17", "555\t1234"},
                                                         {"Chris", "Li\t", "12", "555-9876"}}
                                      << heading + "Al Bo" + sp(10) + "Smith" + sp(15) + "555 1234" + sp(17) + "17\r\n"
                                             + "Chris" + sp(10) + "Li " + sp(18) + "555-9876" + sp(17) + "12\r\n";
    // When a value runs past the first row's column end, exactly one space follows it, and the
    // later columns shift right rather than being cut.
    QTest::newRow("a far longer value still leaves one space")
        << QList<MatchRow>{{"Al", "Li", "3", "1"},
                           {"Maximilian-Alexander", "Vandenberghe-Smith", "2", "0049 30 1234 5678"}}
        << heading + "Al" + sp(10) + "Li" + sp(15) + "1" + sp(17) + "3\r\n" + "Maximilian-Alexander" + sp(1)
               + "Vandenberghe-Smith" + sp(1) + "0049 30 1234 5678" + sp(1) + "2\r\n";
}

void tst_ResultsFile::linesAsStored()
{
    QFETCH(QList<MatchRow>, rows);
    QFETCH(QByteArray, expected);
    // The expected bytes show that text which fits Windows-1252 is written in it with no byte
    // order mark in front.
    QCOMPARE(EncodeResultsFile(ResultsFileLines("Ann", "Lee", rows)), expected);
}

void tst_ResultsFile::encodingFollowsTheText_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // A name that Windows-1252 can hold, euro sign included, is written in it with no mark. A name
    // with a letter outside it makes the whole file UTF-8 behind the byte order mark.
    QTest::newRow("Windows-1252") << QStringLiteral("Zoë Müller €")
                                  << QByteArray("Best matches for Zo\xEB M\xFCller \x80");
    QTest::newRow("UTF-8 beyond it") << QStringLiteral("Łucja Nowak")
                                     << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Best matches for Łucja").toUtf8();
}

void tst_ResultsFile::encodingFollowsTheText()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    const QStringList lines = ResultsFileLines(name, QString(), {{name, "Ek", "7", "1"}});
    const QByteArray bytes = EncodeResultsFile(lines);
    QVERIFY2(bytes.startsWith(start), bytes.constData());
    // Decoding recognises either form, so the lines come back unchanged.
    QCOMPARE(DecodeResultsFile(bytes), lines);
}

void tst_ResultsFile::writeAndReadBack()
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    // ResultsFilePath is results.txt in the folder that ScopedProgramFolder sets up, so each test
    // writes into a folder of its own.
    QCOMPARE(ResultsFilePath(), QDir(home.path()).filePath("results.txt"));
    const QStringList lines = ResultsFileLines("Ann", "Lee", {{"Bo", "Ek", "7", "1"}});
    QString error;
    // A first file is written and then replaced, and only the second run's lines are read back, so
    // a write overwrites rather than appends.
    QVERIFY(WriteResultsFile(ResultsFilePath(), ResultsFileLines("Old", "Run", {}), &error));
    QVERIFY(WriteResultsFile(ResultsFilePath(), lines, &error));
    QStringList read;
    QVERIFY(ReadResultsFile(ResultsFilePath(), &read, &error));
    QCOMPARE(read, lines);
}

void tst_ResultsFile::failuresCarryTheSystemsWords()
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString folder = home.filePath("results.txt");
    // A folder under the file's name makes the write fail, and reading a missing file fails too.
    // Both failures must fill error with a description.
    QVERIFY(QDir().mkdir(folder)); // a folder where the file should be
    QString error;
    QVERIFY(!WriteResultsFile(folder, {"x"}, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QStringList lines;
    QVERIFY(!ReadResultsFile(home.filePath("missing.txt"), &lines, &error));
    QVERIFY(!error.isEmpty());
}

void tst_ResultsFile::reportPrintsTheFileLines()
{
    QList<MatchRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.append({QStringLiteral("N%1").arg(i), "Ek", QString::number(40 - i), "555"});
    // A file with more rows than a search writes: ten are printed.
    const QStringList lines = ResultsFileLines("Ann", "Lee", rows);
    platform::RecordingPrinter printer;
    // PrintMatchReport is given the lines as read from the file together with the member's names.
    // As the expected list shows, the title is printed from the names, the file's one-space line
    // prints empty and the dashes become 76 underscores.
    PrintMatchReport(printer, "Ann", "Lee", lines);
    printer.finishRun();
    // After finishRun the recording printer holds exactly one job.
    QCOMPARE(printer.jobs().size(), 1);
    QStringList printed;
    for (const platform::PrintCall &call : printer.jobs().first().lines()) {
        printed.append(call.text);
        // Every line is in Courier New at 10 points from the left edge, so the padded columns stay
        // lined up.
        QCOMPARE(call.fontName, QStringLiteral("Courier New"));
        QCOMPARE(call.fontSize, 10.0);
        QCOMPARE(call.x, 0);
    }
    const QStringList expected = QStringList{"", "", "Best matches for Ann Lee:", "", lines.at(2), QString(76, '_')}
                                 + lines.mid(4, 10);
    QCOMPARE(printed, expected);
}

void tst_ResultsFile::reportColumnsLineUpOnPaper()
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString pdf = home.filePath("report.pdf");
    // The print run is pointed at this PDF through PAIRWELL_PRINT_PDF, and readPdfText reads it
    // back. The variable is unset afterwards so later tests print as usual.
    qputenv("PAIRWELL_PRINT_PDF", pdf.toLocal8Bit());
    const QList<MatchRow> rows = {
        {"Al", "Smith", "17", "555-1234"}, {"Christopher", "Li", "12", "555-98765"}, {"Wim", "Oosterhuis", "9", "777"}};
    {
        // The scope ends the printer's life before the PDF is read.
        std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
        PrintMatchReport(*printer, "Ann", "Lee", ResultsFileLines("Ann", "Lee", rows));
        printer->finishRun();
        QCOMPARE(printer->status(), platform::Printer::Status::Ready);
    }
    qunsetenv("PAIRWELL_PRINT_PDF");
    QString error;
    const QList<PdfPage> pages = readPdfText(pdf, &error);
    // Without a readable PDF the test is skipped with the reader's error rather than failed.
    if (pages.isEmpty())
        QSKIP(qPrintable(error));
    QCOMPARE(pages.size(), 1);
    // Each column starts where the first row's does.
    for (const auto &column :
         QList<QStringList>{{"Smith", "Li", "Oosterhuis"}, {"555-1234", "555-98765", "777"}, {"17", "12", "9"}}) {
        QList<const PdfWord *> words;
        for (const QString &text : column) {
            const PdfWord *found = nullptr;
            for (const PdfWord &word : pages.first().words)
                found = !found && word.text == text && word.xMin > 60 ? &word : found;
            QVERIFY2(found, qPrintable(text));
            words.append(found);
        }
        // Every value of a column must start within half a unit of where the first row's value
        // starts.
        for (const PdfWord *word : words)
            QVERIFY2(qAbs(word->xMin - words.first()->xMin) < 0.5, qPrintable(word->text));
    }
    // The rows stand in order under the headings.
    QVERIFY(pages.first().find("Al")->yMin < pages.first().find("Christopher")->yMin);
    // A smaller yMin is higher on the page, so Al stands above Christopher and the heading's last
    // word stands above Al.
    QVERIFY(pages.first().find("Answers")->yMin < pages.first().find("Al")->yMin);
}

// Ten rows under a first row of the given first name, last name and
// phone, the others short; the scores count down from 40.
QList<MatchRow> rowsUnder(const QString &firstName, const QString &lastName, const QString &phone)
{
    // The first row sets the column widths for all the others, so its lengths decide how wide the
    // lines get.
    QList<MatchRow> rows = {{firstName, lastName, "40", phone}};
    for (int i = 1; i < BestMatchCount; ++i)
        rows.append({QStringLiteral("Bo%1").arg(i), "Ek", QString::number(40 - i), QStringLiteral("555-%1").arg(i)});
    return rows;
}

void tst_ResultsFile::reportFitsThePaper_data()
{
    QTest::addColumn<int>("lastNameLength");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<double>("fontSize");
    QTest::addColumn<bool>("cut");
    // The recording printer's characters are half as wide as the font is
    // high: 115 of them fit a portrait line at 10 points, 151 a landscape one.
    QTest::newRow("fits in portrait") << 10 << false << 10.0 << false;
    // The last-name lengths 10, 56, 120 and 400 each need the step named in the row: 56 letters no
    // longer fit in portrait and 120 no longer fit at 10 points. 400 letters fit at no size, so
    // the long line is cut at 6 points.
    QTest::newRow("landscape") << 56 << true << 10.0 << false;
    QTest::newRow("landscape, smaller") << 120 << true << 7.0 << false;
    QTest::newRow("cut in the middle at the smallest size") << 400 << true << 6.0 << true;
}

void tst_ResultsFile::reportFitsThePaper()
{
    QFETCH(int, lastNameLength);
    QFETCH(bool, landscape);
    QFETCH(double, fontSize);
    QFETCH(bool, cut);
    const QString phone = "555-123-4567 ext. 12345";
    const QList<MatchRow> rows = rowsUnder(QString(20, 'F'), QString(lastNameLength, 'L'), phone);
    const QStringList fileLines = ResultsFileLines("Ann", "Lee", rows);
    platform::RecordingPrinter printer;
    PrintMatchReport(printer, "Ann", "Lee", fileLines);
    printer.finishRun();

    const QList<platform::PrintCall> printed = printer.jobs().first().lines();
    // Six heading lines and one line per best match.
    QCOMPARE(printed.size(), 6 + BestMatchCount);
    // A character counts fontSize * 10 units here, half the font height in twentieths of a point.
    // At 10 points that is 100 units, so 11520 allows 115 characters in portrait and 15120 allows
    // 151 in landscape. The check below holds every printed line to this room.
    const qint32 room = landscape ? 15120 : 11520;
    for (const platform::PrintCall &call : printed) {
        QCOMPARE(call.orientation,
                 landscape ? platform::PrinterOrientation::Landscape : platform::PrinterOrientation::Portrait);
        QCOMPARE(call.fontSize, fontSize);
        QVERIFY2(call.text.size() * call.fontSize * 10 <= room, qPrintable(call.text));
    }
    for (int row = 0; row < BestMatchCount; ++row) {
        const QString &text = printed.at(6 + row).text;
        const QString fileLine = fileLines.at(4 + row);
        // Every row ends in its phone, the gap and its score, as in the file.
        const QString end = rows[row].HomePhone + fileLine.section(rows[row].HomePhone, 1);
        QVERIFY2(text.endsWith(end), qPrintable(text));
        QVERIFY2(text.startsWith(row == 0 ? QString(20, 'F') : rows[row].FirstName), qPrintable(text));
        // A line prints unchanged unless it is too long even at the chosen size. Only then is it
        // cut, and that happens only in the "cut" row.
        QCOMPARE(text == fileLine, !cut || fileLine.size() * fontSize * 10 <= room);
        if (text != fileLine)
            QVERIFY(text.contains(QChar(0x2026)));
    }
}

void tst_ResultsFile::longRowsKeepPhoneAndScoreOnPaper()
{
    ScopedProgramFolder home("PAIRWELL_HOME");
    const QString pdf = home.filePath("report.pdf");
    qputenv("PAIRWELL_PRINT_PDF", pdf.toLocal8Bit());
    // A 19-letter first name and 56 last-name letters force landscape, as in the data row of the
    // same length. The phone holds a space, so both of its words are looked up on the page.
    const QList<MatchRow> rows = rowsUnder("Maximilianalexander", QString(56, 'L'), "555-123-4567 x.12345");
    {
        std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(PairwellPrintRunSettings());
        PrintMatchReport(*printer, "Ann", "Lee", ResultsFileLines("Ann", "Lee", rows));
        printer->finishRun();
        QCOMPARE(printer->status(), platform::Printer::Status::Ready);
    }
    qunsetenv("PAIRWELL_PRINT_PDF");
    QString error;
    const QList<PdfPage> pages = readPdfText(pdf, &error);
    if (pages.isEmpty())
        QSKIP(qPrintable(error));
    QCOMPARE(pages.size(), 1);
    const PdfPage &page = pages.first();
    // Every phone and every score stands on the page, inside its margin.
    for (const MatchRow &row : rows) {
        for (const QString &text : {row.HomePhone.section(' ', 0, 0), row.HomePhone.section(' ', -1), row.Score}) {
            const PdfWord *word = page.find(text);
            QVERIFY2(word, qPrintable(text));
            // page.width - 18 is the right margin. The 0.5 allows for rounding in the extracted
            // positions.
            QVERIFY2(word->xMax <= page.width - 18 + 0.5, qPrintable(text));
        }
    }
    // Every word on the page, the heading included, must end inside the same margin.
    for (const PdfWord &word : page.words)
        QVERIFY2(word.xMax <= page.width - 18 + 0.5, qPrintable(word.text));
}

QTEST_MAIN(tst_ResultsFile)
#include "tst_resultsfile.moc"

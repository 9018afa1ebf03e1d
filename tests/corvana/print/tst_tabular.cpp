/*
 * Checks TabularPrintout against the PrintFixture's recording printer and against PDF runs.
 * describe() flattens a recorded job into "x,y text" strings, so whole pages can be compared with
 * lists built by header(), firstRow() and footer(). Those lists fix the landscape layout: the
 * title at y 100, bold headings at y 600 in columns at x 100, 4000, 7000, 9000, 11000 and 13000,
 * rows from y 1100 in steps of 250, and the page number at y 11000. Other tests cover title
 * centring, breaks after 36 lines, the selected scope, refused pages, stopping from the progress
 * callback, and long texts in PDF columns.
 */
#include "corvana/print/Tabular.h"
#include "corvana/support/print_fixtures.h"
#include "platform/printing/PrintRuns.h"
#include "support/PdfText.h"

#include <QtTest>

using platform::MessageIcon;
using platform::PrintCall;
using platform::PrinterOrientation;
using platform::PrintJob;

namespace {

// The lines of a job as "x,y text" (a bold one marked with *), without the
// empty line that opens the document.
QStringList describe(const PrintJob &job)
{
    QStringList described;
    const QList<PrintCall> lines = job.lines();
    for (int i = 0; i < lines.size(); ++i) {
        const PrintCall &line = lines[i];
        // Only the first line is dropped, and only when it is empty at 0,0. An empty line further
        // down, or a first line with text, stays in the list, so a missing opening line shows up
        // as a mismatch.
        if (i == 0 && line.text.isEmpty() && line.x == 0 && line.y == 0)
            continue;
        // A bold line gets a * before its text, for example "100,600 *Name".
        described << QStringLiteral("%1,%2 %3%4").arg(line.x).arg(line.y).arg(line.bold ? "*" : "", line.text);
    }
    return described;
}

QStringList header(const QString &title, int titleX)
{
    // The title's x is passed in because it depends on the title's length. Index 3 holds the
    // default telephone heading, which tests overwrite when TabularHeadings changes it.
    return {QStringLiteral("%1,100 *%2").arg(titleX).arg(title),
            "100,600 *Name",
            "4000,600 *Address",
            "7000,600 *Telephone",
            "9000,600 *Telefax",
            "11000,600 *Home Phone",
            "13000,600 *Modem"};
}

// The first row of a contact made by contactRecord().
QStringList firstRow(const QString &name, const QString &line1, int y)
{
    // The phone columns expect the contact's name with a T-, F-, H- or M- prefix.
    return {QStringLiteral("100,%1 %2").arg(y).arg(name),     QStringLiteral("4000,%1 %2").arg(y).arg(line1),
            QStringLiteral("7000,%1 T-%2").arg(y).arg(name),  QStringLiteral("9000,%1 F-%2").arg(y).arg(name),
            QStringLiteral("11000,%1 H-%2").arg(y).arg(name), QStringLiteral("13000,%1 M-%2").arg(y).arg(name)};
}

QString footer(int page)
{
    // The two spaces after "Page" are part of the expected text.
    return QStringLiteral("100,11000 Page  %1").arg(page);
}

} // namespace

class tst_Tabular : public QObject {
    Q_OBJECT
private slots:
    void aPageHasTitleHeadingsRowsAndFooter()
    {
        PrintFixture f;
        // Ann's empty second address field takes no line. Her third, Springfield, goes under Main
        // Street at 1350, so Bob starts at 1100 + 2 * 250 = 1600.
        f.add({contactRecord("Ann", "Main Street", "", "Springfield"), contactRecord("Bob", "Elm Road")});
        TabularHeadings headings;
        headings.telephone = "Office";
        TabularPrintout(f.printer, f.scope(), headings, "Customers").Tabular();
        QVERIFY(f.boxes.inputs.isEmpty()); // the print window asks for the title

        QCOMPARE(f.printer.jobs().size(), 1);
        // The nine-letter title, printed in capitals, starts at 9000 - 9 * 100 = 8100.
        QStringList expected = header("CUSTOMERS", 9000 - 900);
        // Only the telephone heading was overridden; the others keep their default text.
        expected[3] = "7000,600 *Office";
        expected << firstRow("Ann", "Main Street", 1100) << "4000,1350 Springfield" << firstRow("Bob", "Elm Road", 1600)
                 << footer(1);
        QCOMPARE(describe(f.printer.jobs()[0]), expected);
        // Every line of the page, the footer included, is landscape Arial 10 with this fixture.
        for (const PrintCall &line : f.printer.jobs()[0].lines()) {
            QCOMPARE(line.orientation, PrinterOrientation::Landscape);
            QCOMPARE(line.fontName, QString("Arial"));
            QCOMPARE(line.fontSize, 10.0);
        }
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void theTitleIsCentredByItsLength_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<int>("x");
        // The x is 9000 minus 100 per character. An empty title gives 9000 and ten characters give
        // 8000. Ninety-five characters would give -500, which is held at 0.
        QTest::newRow("empty title (a cancelled prompt)") << QString() << QString() << 9000;
        QTest::newRow("ten characters") << QString("Abcdefghij") << QString("ABCDEFGHIJ") << 8000;
        QTest::newRow("too long to centre") << QString(95, 'x') << QString(95, 'X') << 0;
    }
    void theTitleIsCentredByItsLength()
    {
        QFETCH(QString, title);
        QFETCH(QString, printed);
        QFETCH(int, x);
        PrintFixture f;
        // describe() drops the opening line, so the first entry is the title, even when the title
        // is empty.
        TabularPrintout(f.printer, f.scope(), TabularHeadings(), title).Tabular();

        const QStringList lines = describe(f.printer.jobs().constFirst());
        QCOMPARE(lines.constFirst(), QStringLiteral("%1,100 *%2").arg(x).arg(printed));
    }

    void anEmptyListPrintsOnePage()
    {
        PrintFixture f;
        TabularPrintout(f.printer, f.scope(), TabularHeadings(), QString("T")).Tabular();
        QCOMPARE(f.printer.jobs().size(), 1);
        // With no contacts the page still gets title, headings and footer; "T" starts at 9000 -
        // 100 = 8900.
        QCOMPARE(describe(f.printer.jobs()[0]), header("T", 8900) << footer(1));
    }

    void pagesBreakAfterThirtySixLines_data()
    {
        QTest::addColumn<int>("oneLineContacts");
        QTest::addColumn<bool>("lastHasTwoLines");
        QTest::addColumn<QStringList>("secondPageBody");
        // Row 36 sits at 1100 + 250 * 35 = 9850, the last line that fits on a page.
        QTest::newRow("36 fill page 1; page 2 is header and footer") << 36 << false << QStringList();
        QTest::newRow("the 37th opens page 2") << 37 << false << firstRow("Name037", "Street", 1100);
        QTest::newRow("a contact's second line goes to the next page")
            << 35 << true << QStringList{"4000,1100 Second line"};
    }
    void pagesBreakAfterThirtySixLines()
    {
        QFETCH(int, oneLineContacts);
        QFETCH(bool, lastHasTwoLines);
        QFETCH(QStringList, secondPageBody);
        PrintFixture f;
        f.addNumbered(oneLineContacts);
        if (lastHasTwoLines)
            f.add({contactRecord("Zed", "Street", "Second line")});
        TabularPrintout(f.printer, f.scope(), TabularHeadings(), QString("T")).Tabular();

        QCOMPARE(f.printer.jobs().size(), 2);
        QStringList firstPage = header("T", 8900);
        // Page 1 always holds 36 rows; in the last case the 36th row is Zed's.
        for (int i = 1; i <= 36; ++i) {
            const QString name = (lastHasTwoLines && i == 36) ? QString("Zed") : PrintFixture::numberedName(i);
            firstPage << firstRow(name, "Street", 1100 + 250 * (i - 1));
        }
        firstPage << footer(1);
        QCOMPARE(describe(f.printer.jobs()[0]), firstPage);
        // Page 2 repeats the header. Its opening call is also landscape, so the orientation is set
        // for each job.
        QCOMPARE(describe(f.printer.jobs()[1]), header("T", 8900) << secondPageBody << footer(2));
        QCOMPARE(f.printer.jobs()[1].calls.constFirst().orientation, PrinterOrientation::Landscape);
    }

    void onlySelectedContactsWithSelected()
    {
        PrintFixture f;
        f.addNumbered(5);
        // setSelected counts rows from 0, so rows 1 and 4 are Name002 and Name005. scope(true)
        // limits the printout to them, and they print on consecutive lines.
        f.names.setSelected(1, true);
        f.names.setSelected(4, true);
        TabularPrintout(f.printer, f.scope(true), TabularHeadings(), QString("T")).Tabular();
        QCOMPARE(describe(f.printer.jobs()[0]), header("T", 8900) << firstRow("Name002", "Street", 1100)
                                                                  << firstRow("Name005", "Street", 1350) << footer(1));
    }

    void aRefusedPageStopsThePrintoutWithABox()
    {
        PrintFixture f;
        f.addNumbered(100);
        // One hundred contacts need three pages; the job of the second page fails as it ends.
        f.printer.failAtJobEnd(2, "The print spooler refused the job.");
        const std::optional<PrintProblem> problem =
            TabularPrintout(f.printer, f.scope(), TabularHeadings(), QString("T")).Tabular();

        // Only page 1 is recorded and nothing is kept. The error is returned as the problem, and
        // the printout shows no box itself.
        QCOMPARE(f.printer.jobs().size(), 1);
        QVERIFY(!f.printer.recording()->outputKept);
        QVERIFY(problem);
        QCOMPARE(problem->kind, PrintProblem::Kind::Failed);
        QCOMPARE(problem->description, QString("The print spooler refused the job."));
        QCOMPARE(problem->title, QString("Print Error"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void progressAfterEachPageCanStopTheRun()
    {
        PrintFixture f;
        f.addNumbered(100);
        QList<qint64> done;
        const std::optional<PrintProblem> problem =
            TabularPrintout(f.printer, f.scope(), TabularHeadings(), QString("T"), [&](qint64 contacts, qint64 total) {
                done << contacts;
                return total == 100 && done.size() < 2;
            }).Tabular();

        // Thirty-six contacts per page give counts of 36 and 72 out of 100.
        QCOMPARE(done, (QList<qint64>{36, 72}));
        QCOMPARE(f.printer.jobs().size(), 2); // complete pages, each with its footer
        QCOMPARE(describe(f.printer.jobs()[1]).constLast(), footer(2));
        // Stopping closes the open job, leaves the printer Cancelled and returns a Cancelled
        // problem that states how many pages were already sent.
        QVERIFY(!f.printer.recording()->jobOpen);
        QCOMPARE(f.printer.status(), platform::Printer::Status::Cancelled);
        QVERIFY(problem);
        QCOMPARE(problem->kind, PrintProblem::Kind::Cancelled);
        QCOMPARE(problem->description,
                 QString("Printing cancelled. The 2 pages already sent to the printer will still be printed."));
    }

    void aTabularPageInAPdfIsLandscapeLetter()
    {
        PrintFixture f;
        f.add({contactRecord("Ann", "Main", "", "Springfield")});
        const QString path = f.home.filePath("table.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        {
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            TabularPrintout(*printer, f.scope(), TabularHeadings(), QString("Customers")).Tabular();
        }
        qunsetenv("CORVANA_PRINT_PDF");

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        // 792 by 612 points is Letter, 11 by 8.5 inches, in landscape.
        QCOMPARE(QSizeF(pages[0].width, pages[0].height), QSizeF(792, 612));
        const QList<QPair<QString, QPoint>> expected = {{"CUSTOMERS", {8100, 100}},    {"Name", {100, 600}},
                                                        {"Modem", {13000, 600}},       {"Ann", {100, 1100}},
                                                        {"Main", {4000, 1100}},        {"M-Ann", {13000, 1100}},
                                                        {"Springfield", {4000, 1350}}, {"Page", {100, 11000}}};
        for (const auto &[text, twips] : expected) {
            const PdfWord *word = pages[0].find(text);
            QVERIFY2(word, qPrintable(text));
            // Each twip position maps to 18 + twips / 20 points, allowing one point of slack; the
            // title at 8100 twips lands at 423 points.
            QVERIFY2(qAbs(word->xMin - (18 + twips.x() / 20.0)) <= 1.0, qPrintable(text));
            QVERIFY2(qAbs(word->yMin - (18 + twips.y() / 20.0)) <= 1.0, qPrintable(text));
        }
    }

    // Long names, address lines, numbers, headings and titles stay in their
    // own column and on the paper, so that every column remains readable.
    void longTextsStayInTheirColumns()
    {
        PrintFixture f;
        // The name, both address lines, two headings and the title are all repeated far beyond
        // their columns' width.
        const QString longName = QString("Vandenbergh-Oosterhuis ").repeated(40);
        f.add({contactRecord(longName, QString("Langestraat ").repeated(200), QString("Postbus ").repeated(100))});
        TabularHeadings headings;
        headings.telephone = QString("Office telephone ").repeated(10);
        headings.modem = QString("Modem line ").repeated(10);
        const QString path = f.home.filePath("long.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        {
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            TabularPrintout(*printer, f.scope(), headings, QString("Customers of the northern region ").repeated(20))
                .Tabular();
        }
        qunsetenv("CORVANA_PRINT_PDF");

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        // Converts twips to PDF points with the same 18-point offset used above.
        const auto points = [](int twips) { return 18 + twips / 20.0; };
        const QList<int> columns = {100, 4000, 7000, 9000, 11000, 13000};
        const double pageRight = pages[0].width - 18;
        int rowWords = 0;
        for (const PdfWord &word : pages[0].words) {
            // Every word, including the title and the footer, must end before the page's right
            // margin.
            QVERIFY2(word.xMax <= pageRight, qPrintable(word.text));
            // The title line spans the columns; the footer is not in one.
            if (word.yMin < points(600) - 1 || word.yMin > points(10000))
                continue;
            // The column is the last one whose left edge, less a point of slack, is at or before
            // the word's start. A word in the last column has no neighbour to its right to check
            // against.
            int column = 0;
            while (column + 1 < columns.size() && word.xMin >= points(columns[column + 1]) - 1)
                ++column;
            if (column + 1 < columns.size())
                QVERIFY2(word.xMax <= points(columns[column + 1]),
                         qPrintable(QString("%1 at %2 runs into the next column").arg(word.text).arg(word.xMin)));
            ++rowWords;
        }
        // More than ten checked words show that the long texts were printed and not dropped.
        QVERIFY(rowWords > 10);
        QVERIFY(pages[0].find("Vandenbergh-Oosterhuis"));
        QVERIFY(pages[0].find("Langestraat"));
        QVERIFY(pages[0].find("Postbus"));
        QVERIFY(pages[0].find("CUSTOMERS"));
    }
};

QTEST_MAIN(tst_Tabular)
#include "tst_tabular.moc"

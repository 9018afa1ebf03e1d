/*
 * Tests the label printout by running LabelPrintout over a fixture's contacts, either on the
 * fixture's recording printer or on a real PDF run, and checking sheets per job, slot positions,
 * skipped address lines, selection, the stored offset, refusal, cancellation and PDF output. Each
 * test builds a PrintFixture, adds contacts, calls Labels() once, then inspects the recorded jobs,
 * the fixture's message boxes and the returned problem. The helpers below turn a slot number into
 * sheet coordinates in twips and drop the empty opening line, so label lines can be compared
 * pairwise.
 */
#include "corvana/print/Labels.h"
#include "corvana/support/print_fixtures.h"
#include "platform/printing/PrintRuns.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using platform::MessageAnswer;
using platform::MessageIcon;
using platform::PrintCall;
using platform::PrinterOrientation;
using platform::PrintJob;

namespace {

// The label sheet: lefts of the three columns, tops of the ten rows.
const int SheetX[] = {90, 4060, 8060};
const int SheetY[] = {500, 2010, 3500, 4950, 6400, 7800, 9200, 10700, 12000, 13430};

// Slots count from 1 and fill each column top to bottom before the next: slot 1 is (90, 500), slot
// 10 is (90, 13430), slot 11 is (4060, 500) and slot 30 is (8060, 13430). Only slots 1 to 30 map
// onto the arrays.
QPoint slotPosition(int slot)
{
    return QPoint(SheetX[(slot - 1) / 10], SheetY[(slot - 1) % 10]);
}

// Packs a call's position into a QPoint so a whole position is checked in one QCOMPARE.
QPoint at(const PrintCall &call)
{
    return QPoint(call.x, call.y);
}

// The label lines of a job: its lines without the empty one that opens
// the document.
QList<PrintCall> labelLines(const PrintJob &job)
{
    QList<PrintCall> lines = job.lines();
    // Every call with empty text is dropped, not just the first, so the result holds only lines
    // that have text.
    lines.removeIf([](const PrintCall &call) { return call.text.isEmpty(); });
    return lines;
}

} // namespace

class tst_Labels : public QObject {
    Q_OBJECT
private slots:
    // The expected job count is the contact count divided by 30, rounded up: 30 gives 1, 31 gives
    // 2, 91 gives 4.
    void eachFullSheetIsAJob_data()
    {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<int>("jobs");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("exactly a sheet: no empty sheet after it") << 30 << 1;
        QTest::newRow("one over") << 31 << 2;
        QTest::newRow("three sheets and one label") << 91 << 4;
    }
    void eachFullSheetIsAJob()
    {
        QFETCH(int, contacts);
        QFETCH(int, jobs);
        PrintFixture f;
        f.addNumbered(contacts);
        LabelPrintout(f.printer, f.scope()).Labels();

        QCOMPARE(f.printer.jobs().size(), jobs);
        // A run that finishes must leave its output kept, and it must show no message box.
        QVERIFY(f.printer.recording()->outputKept);
        QVERIFY(f.boxes.boxes.isEmpty());
        // The document opens with an empty line at the corner, once.
        const PrintCall opening = f.printer.jobs()[0].calls[0];
        QCOMPARE(opening.text, QString());
        QCOMPARE(at(opening), QPoint(0, 0));
        for (int job = 0; job < jobs; ++job) {
            QCOMPARE(f.printer.jobs()[job].pageCount(), 1);
            const QList<PrintCall> lines = labelLines(f.printer.jobs()[job]);
            // Each label prints two lines here. The last job takes the remainder: with 91
            // contacts, job 3 holds 91 - 90 = 1 label, so 2 lines.
            QCOMPARE(lines.size(), 2 * qMin(30, contacts - 30 * job));
            for (int label = 0; label < lines.size() / 2; ++label) {
                const PrintCall &name = lines[2 * label];
                // Names keep counting across jobs, so job 1's first label is contact 31.
                QCOMPARE(name.text, PrintFixture::numberedName(30 * job + label + 1));
                QCOMPARE(at(name), slotPosition(label + 1));
                // The second line of a label sits 220 twips below its name.
                QCOMPARE(at(lines[2 * label + 1]), slotPosition(label + 1) + QPoint(0, 220));
                QCOMPARE(name.fontName, QString("Arial"));
                QCOMPARE(name.fontSize, 10.0);
                QVERIFY(!name.bold);
                QCOMPARE(name.orientation, PrinterOrientation::Portrait);
            }
        }
    }

    void emptyAddressLinesAreLeftOut_data()
    {
        QTest::addColumn<QStringList>("addressLines");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("all four") << QStringList{"L1", "L2", "L3", "L4"} << QStringList{"Ann", "L1", "L2", "L3", "L4"};
        QTest::newRow("first and third empty") << QStringList{"", "L2", "", "L4"} << QStringList{"Ann", "L2", "L4"};
        // Lines of only spaces are treated as empty and left out, like truly empty ones.
        QTest::newRow("only spaces count as empty") << QStringList{"  ", "", "", "L4"} << QStringList{"Ann", "L4"};
        QTest::newRow("none") << QStringList{"", "", "", ""} << QStringList{"Ann"};
    }
    void emptyAddressLinesAreLeftOut()
    {
        QFETCH(QStringList, addressLines);
        QFETCH(QStringList, printed);
        PrintFixture f;
        // Bob follows Ann so the test can check that Ann's dropped lines do not shift the next
        // label.
        f.add({contactRecord("Ann", addressLines[0], addressLines[1], addressLines[2], addressLines[3]),
               contactRecord("Bob", "Next")});
        LabelPrintout(f.printer, f.scope()).Labels();

        const QList<PrintCall> lines = labelLines(f.printer.jobs().constFirst());
        // The extra two lines are Bob's name and his line "Next".
        QCOMPARE(lines.size(), printed.size() + 2);
        for (int i = 0; i < printed.size(); ++i) {
            QCOMPARE(lines[i].text, printed[i]);
            // Kept lines pack up with no gaps: the third printed line lands at 500 + 440 = 940.
            QCOMPARE(at(lines[i]), QPoint(90, 500 + 220 * i));
        }
        // The next contact takes the next slot whatever the lines were.
        QCOMPARE(lines[printed.size()].text, QString("Bob"));
        // Slot 2 is the second row of the first column.
        QCOMPARE(at(lines[printed.size()]), QPoint(90, 2010));
    }

    void selectedContactsFillTheSlotsWithoutGaps()
    {
        PrintFixture f;
        f.addNumbered(40);
        // Indexes are zero-based, so index 1 is Name002 and index 39 is Name040.
        for (int index : {1, 2, 17, 39})
            f.names.setSelected(index, true);
        // scope(true) limits the run to the selected contacts, which take slots 1 to 4 in list
        // order.
        LabelPrintout(f.printer, f.scope(true)).Labels();

        QCOMPARE(f.printer.jobs().size(), 1);
        const QList<PrintCall> lines = labelLines(f.printer.jobs().constFirst());
        QStringList names;
        for (int label = 0; label < 4; ++label) {
            names << lines[2 * label].text;
            QCOMPARE(at(lines[2 * label]), slotPosition(label + 1));
        }
        QCOMPARE(names, QStringList({"Name002", "Name003", "Name018", "Name040"}));
    }

    void nothingToPrintGivesOneBlankSheet_data()
    {
        QTest::addColumn<int>("contacts");
        QTest::addColumn<bool>("selectedOnly");
        QTest::newRow("empty list") << 0 << false;
        // The selection is cleared below, so five contacts with selectedOnly set still leave
        // nothing to print.
        QTest::newRow("Selected with nothing selected") << 5 << true;
    }
    void nothingToPrintGivesOneBlankSheet()
    {
        QFETCH(int, contacts);
        QFETCH(bool, selectedOnly);
        PrintFixture f;
        f.addNumbered(contacts);
        f.names.clearSelection();
        LabelPrintout(f.printer, f.scope(selectedOnly)).Labels();

        QCOMPARE(f.printer.jobs().size(), 1);
        // The unfiltered lines are used here, so the empty opening line must be the only call.
        const QList<PrintCall> lines = f.printer.jobs()[0].lines();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].text, QString());
        QVERIFY(f.printer.recording()->outputKept);
    }

    void theDefaultFontAndTheLabelOffsetApply()
    {
        PrintFixture f;
        // The offset is read from the stored settings, in twips.
        storeSetting("Print", "OffsetX", "-30");
        storeSetting("Print", "OffsetY", "45");
        f.add({contactRecord("Ann", "L1")});
        PrintScope scope = f.scope();
        scope.fontName = "Liberation Serif";
        LabelPrintout(f.printer, scope).Labels();

        const QList<PrintCall> lines = f.printer.jobs().constFirst().lines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(at(lines[0]), QPoint(0, 0)); // the opening line is no label
        // 90 - 30 = 60 and 500 + 45 = 545; the address line is 220 lower, at 765.
        QCOMPARE(at(lines[1]), QPoint(60, 545));
        QCOMPARE(at(lines[2]), QPoint(60, 765));
        for (const PrintCall &line : lines)
            QCOMPARE(line.fontName, QString("Liberation Serif"));

        storeSetting("Print", "OffsetX", "a little");
        storeSetting("Print", "OffsetY", "");
        // Text that is not a number, or is empty, reads as zero for that axis.
        QCOMPARE(LabelPrintout::ReadLabelOffset(), QPoint(0, 0));
    }

    // A hand-edited offset far beyond any printer's feed counts as an inch,
    // so the labels stay near their places (and the positions in range).
    void aHugeLabelOffsetStaysWithinAnInch()
    {
        PrintFixture f;
        storeSetting("Print", "OffsetX", "-2147483000");
        storeSetting("Print", "OffsetY", "2147483000");
        // Both axes are clamped to 1440 twips, one inch, keeping their sign.
        QCOMPARE(LabelPrintout::ReadLabelOffset(), QPoint(-1440, 1440));
        f.addNumbered(30, "Street");
        LabelPrintout(f.printer, f.scope()).Labels();
        const QList<PrintCall> lines = f.printer.jobs().constFirst().lines();
        // 61 is the opening line plus 30 labels of two lines each.
        QCOMPARE(lines.size(), 61);
        QCOMPARE(at(lines[1]), QPoint(90 - 1440, 500 + 1440));
        // The last slot's address line: 8060 - 1440 across and 13430 + 220 + 1440 down.
        QCOMPARE(at(lines.last()), QPoint(8060 - 1440, 13430 + 220 + 1440));
    }

    void aRefusedJobStopsThePrintoutWithTheLabelsErrorBox()
    {
        PrintFixture f;
        f.addNumbered(75);
        // The second job is refused when it ends, after all its labels have been drawn.
        f.printer.failAtJobEnd(2, "The printer is out of paper.");
        const std::optional<PrintProblem> problem = LabelPrintout(f.printer, f.scope()).Labels();

        // The refused sheet holds labels 31 to 60; no label follows it.
        QCOMPARE(f.printer.jobs().size(), 1);
        QVERIFY(f.printer.recording()->jobOpen);
        // 60 is 30 labels of two lines each, with no opening line in this second job.
        QCOMPARE(f.printer.recording()->openJob.lines().size(), 60);
        QVERIFY(!f.printer.recording()->outputKept);
        QVERIFY(problem);
        QCOMPARE(problem->kind, PrintProblem::Kind::Failed);
        QCOMPARE(problem->description, QString("The printer is out of paper."));
        QCOMPARE(problem->title, QString("Labels Error"));
        QVERIFY(f.boxes.boxes.isEmpty()); // the print window shows it
    }

    void aCancelledFileDialogEndsThePrintoutWithoutABox()
    {
        PrintFixture f;
        f.addNumbered(3);
        // The first job is cancelled before it starts, so no job is recorded and no box is shown.
        f.printer.cancelAtFirstJob();
        LabelPrintout(f.printer, f.scope()).Labels();
        QVERIFY(f.printer.jobs().isEmpty());
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void progressIsReportedPerSheetAndCanStopTheRun()
    {
        PrintFixture f;
        f.addNumbered(100);
        QList<QPair<qint64, qint64>> reports;
        // The callback returns true to go on. On its second report reports.size() is 2, so it
        // returns false and the run stops after sheet 2. done counts labels printed; total counts
        // all contacts.
        const std::optional<PrintProblem> problem = LabelPrintout(f.printer, f.scope(), [&](qint64 done, qint64 total) {
                                                        reports.append({done, total});
                                                        return reports.size() < 2;
                                                    }).Labels();

        QCOMPARE(reports, (QList<QPair<qint64, qint64>>{{30, 100}, {60, 100}}));
        // The sheets sent stay sent; nothing follows them, and the run
        // ends as cancelled rather than as a complete printout.
        QCOMPARE(f.printer.jobs().size(), 2);
        QVERIFY(!f.printer.recording()->jobOpen);
        QCOMPARE(f.printer.status(), platform::Printer::Status::Cancelled);
        QVERIFY(!f.printer.recording()->outputKept);
        QVERIFY(problem);
        QCOMPARE(problem->kind, PrintProblem::Kind::Cancelled);
        QCOMPARE(problem->description,
                 QString("Printing cancelled. The 2 pages already sent to the printer will still be printed."));
        QCOMPARE(problem->title, QString("Print"));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    void aPdfRunCalledOffLeavesNoFileAndAnEarlierOneUntouched_data()
    {
        QTest::addColumn<bool>("chosenInDialog");
        // The two rows name the PDF path in the two ways a run can get it.
        QTest::newRow("named by CORVANA_PRINT_PDF") << false;
        QTest::newRow("chosen in the file dialog") << true;
    }
    void aPdfRunCalledOffLeavesNoFileAndAnEarlierOneUntouched()
    {
        QFETCH(bool, chosenInDialog);
        PrintFixture f;
        f.addNumbered(100);
        const QDir folder(f.home.filePath("out"));
        QVERIFY(QDir().mkpath(folder.path()));
        const QString path = folder.filePath("labels.pdf");
        // These bytes must still be in the file after the cancelled run.
        const QByteArray earlier = "%PDF-1.4 an earlier, complete printout";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
        file.close();
        if (chosenInDialog) {
            f.boxes.saveAnswers.enqueue(path);
            // Answers the question about replacing the existing file.
            f.boxes.answers.enqueue(MessageAnswer::Yes); // replace the earlier file
        } else {
            qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        }
        // The guard unsets the variable even when a failed check returns early from the test.
        const auto unsetVariable = qScopeGuard([] { qunsetenv("CORVANA_PRINT_PDF"); });
        std::optional<PrintProblem> problem;
        {
            // The block ends the printer's lifetime before the file on disk is checked.
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            // done < 60 lets the run go on after the first sheet (30) and stops it after the
            // second (60).
            problem = LabelPrintout(*printer, f.scope(), [](qint64 done, qint64) { return done < 60; }).Labels();
            QCOMPARE(printer->status(), platform::Printer::Status::Cancelled);
        }

        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), earlier);
        file.close();
        // The folder must hold only the earlier file, hidden files included, so no partial or
        // temporary file is left behind.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList({"labels.pdf"}));
        QVERIFY(problem);
        QCOMPARE(problem->description, QString("Printing cancelled. No PDF file was saved."));
        // No box may claim that a PDF was saved.
        for (const auto &box : f.boxes.boxes)
            QVERIFY2(!box.text.contains("saved as a PDF"), qPrintable(box.text));
    }

    void labelSheetsInAPdfLandOnTheLabels()
    {
        PrintFixture f;
        QStringList records;
        // 31 contacts give a full first page and a second page holding one label of two words.
        for (int i = 1; i <= 31; ++i)
            records << contactRecord(PrintFixture::numberedName(i), QStringLiteral("Street%1").arg(i));
        f.add(records);
        const QString path = f.home.filePath("labels.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        {
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            LabelPrintout(*printer, f.scope()).Labels();
        }
        qunsetenv("CORVANA_PRINT_PDF");
        QVERIFY(f.boxes.boxes.isEmpty());

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 2);
        for (const PdfPage &page : pages)
            QCOMPARE(QSizeF(page.width, page.height), QSizeF(612, 792)); // US Letter, portrait
        // Twips from a printable area that starts a quarter inch in.
        auto expectAt = [](const PdfPage &page, const QString &text, QPoint twips) {
            const PdfWord *word = page.find(text);
            QVERIFY2(word, qPrintable(text));
            // Twips are divided by 20 to give points, then added to the 18-point margin: 90 twips
            // gives 18 + 4.5 = 22.5 points. Positions may differ by up to one point.
            QVERIFY2(qAbs(word->xMin - (18 + twips.x() / 20.0)) <= 1.0, qPrintable(text));
            QVERIFY2(qAbs(word->yMin - (18 + twips.y() / 20.0)) <= 1.0, qPrintable(text));
        };
        expectAt(pages[0], "Name001", QPoint(90, 500));
        expectAt(pages[0], "Street1", QPoint(90, 720));
        expectAt(pages[0], "Name015", QPoint(4060, 6400));
        expectAt(pages[0], "Name030", QPoint(8060, 13430));
        // 13650 is 13430 + 220, the address line of the last slot.
        expectAt(pages[0], "Street30", QPoint(8060, 13650));
        expectAt(pages[1], "Name031", QPoint(90, 500));
        QCOMPARE(pages[1].words.size(), 2);
    }

    // Long lines are cut on their own label: none runs into the next column
    // or off the paper.
    void longLinesStayOnTheirLabel()
    {
        PrintFixture f;
        QStringList records;
        // 21 contacts fill the first two columns and the top slot of the third, so Name001,
        // Name011 and Name021 open the three columns.
        for (int i = 1; i <= 21; ++i)
            records << contactRecord(PrintFixture::numberedName(i) + QString(" Oosterhuis-Vandenbergh").repeated(30),
                                     QString("Langestraat ").repeated(300));
        f.add(records);
        const QString path = f.home.filePath("long.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        {
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            LabelPrintout(*printer, f.scope()).Labels();
        }
        qunsetenv("CORVANA_PRINT_PDF");

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        // Converts twips from the printable area's corner into page points.
        const auto points = [](int twips) { return 18 + twips / 20.0; };
        const double columnEnds[] = {points(4060), points(8060), pages[0].width - 18};
        for (const PdfWord &word : pages[0].words) {
            // A word's column is chosen by its left edge, with one point of slack. Its right edge
            // must stay before the next column's start, or before the right margin for the last
            // column.
            const int column = word.xMin >= points(8060) - 1 ? 2 : word.xMin >= points(4060) - 1 ? 1 : 0;
            QVERIFY2(word.xMax <= columnEnds[column],
                     qPrintable(QString("%1 at %2 runs over its label").arg(word.text).arg(word.xMin)));
        }
        QVERIFY(pages[0].find("Name001"));
        QVERIFY(pages[0].find("Name011"));
        QVERIFY(pages[0].find("Name021"));
        QVERIFY(pages[0].find("Langestraat"));
    }

    void aPdfThatCannotBeWrittenIsReportedAndLeavesNothing()
    {
        PrintFixture f;
        f.addNumbered(2);
        // The folder in this path does not exist, so the PDF cannot be written.
        const QString path = f.home.filePath("missing folder/labels.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        std::optional<PrintProblem> problem;
        {
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            problem = LabelPrintout(*printer, f.scope()).Labels();
        }
        qunsetenv("CORVANA_PRINT_PDF");
        QVERIFY(f.boxes.boxes.isEmpty());
        QVERIFY(problem);
        QCOMPARE(problem->title, QString("Labels Error"));
        // The description names the path with the platform's native separators.
        QVERIFY(problem->description.contains(QDir::toNativeSeparators(path)));
        // The run must not create the missing folder.
        QVERIFY(!QFileInfo::exists(f.home.filePath("missing folder")));
    }
};

// Builds a test application that runs every private slot of tst_Labels.
QTEST_MAIN(tst_Labels)
#include "tst_labels.moc"

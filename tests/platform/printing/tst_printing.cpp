/*
 * Tests the printing layer through three printers: a recording printer that keeps each job as a
 * list of calls, a PDF printer that writes one file per run, and a system printer fed by a device
 * factory. Each test drives a Printer through moveTo, printLine, endDoc, newPage and finishRun,
 * then checks its status, the recorded calls, or where words landed in the PDF as read back by
 * readPdfText. Positions are given in twips, twenty to a point, and PDF checks allow one point of
 * slack. The PDF printer writes straight to the path named in the PDF variable; without it, it
 * asks for a file name through the installed dialogs. That variable is process-wide, so each test
 * either scopes it with PdfVariableScope or unsets it first.
 */
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"
#include "platform/printing/PdfFile.h"
#include "platform/printing/PdfPrinter.h"
#include "platform/printing/PrintRuns.h"
#include "platform/printing/RecordingPrinter.h"
#include "platform/printing/SystemPrinter.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// The environment variable the run settings tell the PDF printer to read;
// pdfPagesAreLetterWithTextWhereTheTwipsSay shows that, when it is set, no save dialog is shown
// and no box is announced.
const char *const PdfVariable = "PLATFORM_TEST_PRINT_PDF";

// The settings every run in these tests starts from; recordedRunsOutliveTheirPrinters reads
// documentName back from what the recording runs kept.
PrintRunSettings testRunSettings()
{
    PrintRunSettings settings;
    settings.documentName = QStringLiteral("Corvana");
    settings.pdfVariable = QString::fromLatin1(PdfVariable);
    settings.boxTitle = QStringLiteral("Print");
    return settings;
}

// Sets the PDF variable for one test and takes it away afterwards.
class PdfVariableScope {
public:
    // The path goes through the local 8-bit encoding because the environment holds bytes; the
    // destructor also runs when a QVERIFY returns early, so a failed test does not leave the
    // variable set for the next one.
    explicit PdfVariableScope(const QString &path) { qputenv(PdfVariable, path.toLocal8Bit()); }
    ~PdfVariableScope() { qunsetenv(PdfVariable); }
};

// Moves and then prints, so the text starts exactly at (x, y); printLine then leaves the current
// point at the left edge of the next line, as the first test checks.
void printAt(Printer &printer, qint32 x, qint32 y, const QString &text)
{
    printer.moveTo(x, y);
    printer.printLine(text);
}

// A page position in twips as poppler reports it: points from the corner
// of a page whose printable area starts `marginPoints` in.
double pagePoints(qint32 twips, double marginPoints)
{
    // For example, 1440 twips with an 18-point margin gives 18 + 1440 / 20 = 90 points.
    return marginPoints + twips / 20.0;
}

// Notes the pointer each time the user is asked.
class PointerNotingDialogs : public RecordingDialogs {
public:
    // One entry per question, in the order asked, true when the hourglass was showing at that
    // moment.
    QList<bool> hourglassWhenAsked;

    QString saveFileName(const SaveFileRequest &request) override
    {
        // The pointer is noted before delegating, so the queued answers are used exactly as in
        // RecordingDialogs.
        hourglassWhenAsked << mousePointer().isHourglass();
        return RecordingDialogs::saveFileName(request);
    }
    MessageAnswer messageBox(const QString &text, const QString &title, MessageIcon icon,
                             MessageButtons buttons) override
    {
        hourglassWhenAsked << mousePointer().isHourglass();
        return RecordingDialogs::messageBox(text, title, icon, buttons);
    }
};

} // namespace

class tst_Printing : public QObject {
    Q_OBJECT
private slots:
    // endDoc with nothing printed ends no job, and a repeated endDoc or a bare moveTo after the
    // last job adds none, so one job holds the four calls: two lines, a rectangle and a page
    // break.
    void jobsOpenWithOutputAndPositionsMoveAsPrinted()
    {
        RecordingPrinter printer;
        printer.moveTo(100, 200);
        printer.setOrientation(PrinterOrientation::Landscape);
        printer.endDoc(); // nothing printed yet: nothing to send
        QVERIFY(!printer.isJobOpen());
        QCOMPARE(printer.jobsEnded(), 0);

        printer.setFontName("Times New Roman");
        printer.setFontSize(12);
        printer.setFontBold(true);
        printer.printLine("one");
        QVERIFY(printer.isJobOpen());
        // The next line starts at the left, one line of this font lower.
        QCOMPARE(printer.currentX(), 0);
        // 276 twips is the line height of this 12-point bold line (13.8 points), which is why the
        // second call is recorded at y = 476.
        QCOMPARE(printer.currentY(), 200 + 276);
        printer.setCurrentX(50);
        printer.setFontItalic(true);
        printer.printLine("two");
        printer.drawRectangle(10, 20, 300, 400);
        // A rectangle leaves the current point at its far corner.
        QCOMPARE(QPoint(printer.currentX(), printer.currentY()), QPoint(300, 400));
        printer.setOrientation(PrinterOrientation::Portrait);
        printer.newPage();
        // A new page puts the current point back at the corner.
        QCOMPARE(QPoint(printer.currentX(), printer.currentY()), QPoint(0, 0));
        printer.endDoc();
        printer.endDoc();
        printer.moveTo(5, 5);
        printer.finishRun();

        QCOMPARE(printer.jobs().size(), 1);
        const PrintJob &job = printer.jobs().constFirst();
        // The orientation set before newPage applies to the page that follows, so the job records
        // one orientation per page.
        QCOMPARE(job.pageOrientations,
                 QList<PrinterOrientation>({PrinterOrientation::Landscape, PrinterOrientation::Portrait}));
        QCOMPARE(job.calls.size(), 4);
        const PrintCall &first = job.calls[0];
        QCOMPARE(first.text, QString("one"));
        QCOMPARE(QPoint(first.x, first.y), QPoint(100, 200));
        QCOMPARE(first.fontName, QString("Times New Roman"));
        QCOMPARE(first.fontSize, 12.0);
        QVERIFY(first.bold && !first.italic);
        QCOMPARE(first.orientation, PrinterOrientation::Landscape);
        QCOMPARE(QPoint(job.calls[1].x, job.calls[1].y), QPoint(50, 476));
        QVERIFY(job.calls[1].italic);
        QCOMPARE(job.calls[2].kind, PrintCall::Kind::Rectangle);
        QCOMPARE(QRect(QPoint(job.calls[2].x, job.calls[2].y), QPoint(job.calls[2].x2, job.calls[2].y2)),
                 QRect(QPoint(10, 20), QPoint(300, 400)));
        QCOMPARE(job.calls[3].kind, PrintCall::Kind::NewPage);
        QVERIFY(printer.recording()->finished);
        QVERIFY(printer.recording()->outputKept);
    }

    // failAtJobEnd(2, ...) makes the second job fail as it ends; after that, prints, page breaks
    // and endDoc are ignored, so only the first job counts, and the run keeps no output.
    void aFailureStopsTheRunAndKeepsNothingUnfinished()
    {
        RecordingPrinter printer;
        printer.failAtJobEnd(2, "The printer is out of paper.");
        printer.printLine("sheet 1");
        printer.endDoc();
        printer.printLine("sheet 2");
        printer.endDoc();
        QCOMPARE(printer.status(), Printer::Status::Failed);
        QCOMPARE(printer.failureDescription(), QString("The printer is out of paper."));
        printer.printLine("sheet 3");
        printer.newPage();
        printer.endDoc();
        printer.finishRun();
        QCOMPARE(printer.jobsEnded(), 1);
        QCOMPARE(printer.jobs().size(), 1);
        QVERIFY(printer.recording()->finished);
        QVERIFY(!printer.recording()->outputKept);
    }

    void recordedRunsOutliveTheirPrinters()
    {
        PrintRuns *before = &printRuns();
        {
            RecordingPrintRuns runs;
            QCOMPARE(&printRuns(), static_cast<PrintRuns *>(&runs));
            // prepareNext runs on each new printer, so the first job of each run is refused and no
            // job is ever opened.
            runs.prepareNext = [](RecordingPrinter &printer) { printer.failAtJobStart(1, "No printer"); };
            // Neither printer is given finishRun; the recording runs still hold what each one did.
            printRuns().startRun(testRunSettings())->printLine("refused");
            printRuns().startRun(testRunSettings())->printLine("kept");

            QCOMPARE(runs.runs.size(), 2);
            QCOMPARE(runs.settings[1].documentName, QString("Corvana"));
            // The first run had its only job refused at the start.
            QVERIFY(!runs.runs[0]->jobOpen);
            // A printer destroyed without finishing its run sends nothing.
            QVERIFY(runs.runs[1]->jobs.isEmpty());
            QCOMPARE(runs.runs[1]->openJob.lines().constFirst().text, QString("kept"));
        }
        // Destroying the RecordingPrintRuns puts back the runs that were installed before it.
        QCOMPARE(&printRuns(), before);
    }

    // A PDF page is US Letter, 612 by 792 points, and its printable area starts 18 points in, so
    // Bravo at (1440, 2880) twips should appear at (90, 162) points.
    void pdfPagesAreLetterWithTextWhereTheTwipsSay()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.pdf");
        PdfVariableScope variable(path);
        RecordingDialogs dialogs;
        {
            PdfPrinter printer(testRunSettings());
            printer.setFontName("Arial");
            printer.setFontSize(10);
            printAt(printer, 0, 0, "Alpha");
            printAt(printer, 1440, 2880, "Bravo");
            printer.printLine("Charlie"); // the line below, at the left edge
            printer.setFontBold(true);
            printer.setFontSize(14);
            // Delta at (8060, 13430) twips should appear at 18 + 403 = 421 and 18 + 671.5 = 689.5
            // points, on the same page as Alpha and Bravo.
            printAt(printer, 8060, 13430, "Delta");
            printer.drawRectangle(1000, 1000, 2000, 1500);
            printer.endDoc();
            // The next job is a landscape page of the same file.
            printer.setOrientation(PrinterOrientation::Landscape);
            printer.setFontBold(false);
            printer.setFontSize(10);
            printAt(printer, 13000, 11000, "Echo");
            printer.endDoc();
            // An unknown font name still prints; the only check is that Foxtrot is found where its
            // twips put it.
            printer.setFontName("A font nobody has");
            printAt(printer, 4000, 500, "Foxtrot");
            printer.finishRun();
            QCOMPARE(printer.status(), Printer::Status::Ready);
        }
        QVERIFY(dialogs.saveRequests.isEmpty());
        QVERIFY(dialogs.boxes.isEmpty()); // a scripted run is not announced

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Each endDoc ends a page of the same file, and finishRun ends the job still open, giving
        // three pages.
        QCOMPARE(pages.size(), 3);
        QCOMPARE(QSizeF(pages[0].width, pages[0].height), QSizeF(612, 792));
        QCOMPARE(QSizeF(pages[1].width, pages[1].height), QSizeF(792, 612));
        // The third job keeps the landscape orientation of the second, because nothing set it
        // back.
        QCOMPARE(QSizeF(pages[2].width, pages[2].height), QSizeF(792, 612));

        struct Expected {
            int page;
            QString text;
            qint32 x;
            qint32 y;
        };
        const QList<Expected> expected = {{0, "Alpha", 0, 0},
                                          {0, "Bravo", 1440, 2880},
                                          {0, "Delta", 8060, 13430},
                                          {1, "Echo", 13000, 11000},
                                          {2, "Foxtrot", 4000, 500}};
        for (const Expected &e : expected) {
            const PdfWord *word = pages[e.page].find(e.text);
            QVERIFY2(word, qPrintable(e.text));
            QVERIFY2(qAbs(word->xMin - pagePoints(e.x, 18)) <= 1.0,
                     qPrintable(e.text + ": x " + QString::number(word->xMin)));
            QVERIFY2(qAbs(word->yMin - pagePoints(e.y, 18)) <= 1.0,
                     qPrintable(e.text + ": y " + QString::number(word->yMin)));
        }
        // "Charlie" starts at the left edge, one 10-point line below "Bravo".
        const PdfWord *bravo = pages[0].find("Bravo");
        const PdfWord *charlie = pages[0].find("Charlie");
        QVERIFY(charlie);
        QVERIFY(qAbs(charlie->xMin - 18) <= 1.0);
        // The gap must be between 10 and 13 points, which allows for the line spacing of a
        // 10-point font.
        QVERIFY(charlie->yMin - bravo->yMin >= 10 && charlie->yMin - bravo->yMin <= 13);
    }

    // Without the variable, the first print asks once for the whole run. The file appears only
    // when finishRun is called, and a box then says where it is, using native separators.
    void theFirstJobAsksForTheFileWhichAppearsWhenTheRunEnds()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("labels.pdf");
        // An earlier test may have left the variable set; here the dialog path must be taken.
        qunsetenv(PdfVariable);
        RecordingDialogs dialogs;
        dialogs.saveAnswers.enqueue(path);

        PdfPrinter printer(testRunSettings());
        printer.printLine("first sheet");
        printer.endDoc();
        printer.printLine("second sheet");
        printer.endDoc();
        QVERIFY(!QFileInfo::exists(path)); // nothing half-written in its place
        printer.finishRun();

        QCOMPARE(dialogs.saveRequests.size(), 1);
        QCOMPARE(dialogs.saveRequests[0].defaultExtension, QString("pdf"));
        // Also checked: the extension defaults to pdf and the proposed name ends in .pdf.
        QVERIFY(!dialogs.saveRequests[0].confirmReplacing); // the printer asks itself, below
        QVERIFY(dialogs.saveRequests[0].initialName.endsWith(".pdf"));
        QCOMPARE(readPdfText(path).size(), 2);
        // Hidden files are listed too, so a leftover temporary file beside the PDF would fail this
        // check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"labels.pdf"}));
        QCOMPARE(dialogs.boxes.size(), 1);
        QCOMPARE(dialogs.boxes[0].icon, MessageIcon::Information);
        QVERIFY(dialogs.boxes[0].text.contains(QDir::toNativeSeparators(path)));
    }

    // The empty answer queue cancels the run at the first print. Every later call does nothing,
    // and no box is shown.
    void cancellingTheFileDialogCancelsTheRunQuietly()
    {
        qunsetenv(PdfVariable);
        RecordingDialogs dialogs; // no answer queued: the dialog is cancelled
        PdfPrinter printer(testRunSettings());
        printer.printLine("never printed");
        QCOMPARE(printer.status(), Printer::Status::Cancelled);
        printer.endDoc();
        printer.printLine("nor this");
        printer.finishRun();
        QCOMPARE(dialogs.saveRequests.size(), 1);
        QVERIFY(dialogs.boxes.isEmpty());
        QCOMPARE(printer.jobsEnded(), 0);
    }

    // The first run answers the save dialog with an existing file, refuses to replace it, and then
    // cancels the repeated save dialog, because no second name is queued; the file keeps its
    // bytes. The second run says Yes and gets a PDF in the file's place.
    void anExistingFileIsReplacedOnlyWhenTheUserSaysSo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.pdf");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("keep me");
        old.close();
        qunsetenv(PdfVariable);
        RecordingDialogs dialogs;
        dialogs.saveAnswers.enqueue(path);
        dialogs.answers.enqueue(MessageAnswer::No); // then the dialog is cancelled
        {
            PdfPrinter printer(testRunSettings());
            printer.printLine("x");
            printer.finishRun();
            QCOMPARE(printer.status(), Printer::Status::Cancelled);
        }
        QCOMPARE(dialogs.saveRequests.size(), 2);
        // The repeated dialog proposes the name of the file just refused.
        QCOMPARE(dialogs.saveRequests[1].initialName, QString("old.pdf"));
        QCOMPARE(dialogs.boxes[0].icon, MessageIcon::Question);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("keep me"));
        old.close();

        dialogs.saveAnswers.enqueue(path);
        dialogs.answers.enqueue(MessageAnswer::Yes);
        PdfPrinter printer(testRunSettings());
        printer.printLine("x");
        printer.finishRun();
        QCOMPARE(printer.status(), Printer::Status::Ready);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().startsWith("%PDF"));
    }

    // The hourglass is set as it is while a printout runs. The dialogs must see the normal
    // pointer, and the hourglass must be back once the run is finished.
    void theUserIsAskedUnderTheNormalPointer()
    {
        QTemporaryDir dir;
        qunsetenv(PdfVariable);
        PointerNotingDialogs dialogs;
        dialogs.saveAnswers.enqueue(dir.filePath("out.pdf"));
        mousePointer().setHourglass(); // as a printout runs
        PdfPrinter printer(testRunSettings());
        printer.printLine("x");
        QVERIFY(mousePointer().isHourglass());
        printer.finishRun();
        QVERIFY(mousePointer().isHourglass());
        mousePointer().setDefault();
        // The file dialog, then the box that says where the file is.
        QCOMPARE(dialogs.hourglassWhenAsked, QList<bool>({false, false}));
    }

    // A plain file named blocker stands where the folder should be, so blocker/out.pdf cannot be
    // created. The run fails, naming the native path followed by the system's reason, and leaves
    // nothing behind in the folder.
    void aPdfThatCannotBeWrittenFailsWithTheSystemsWords()
    {
        QTemporaryDir dir;
        // A file where the PDF's folder should be.
        QFile blocker(dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath("blocker/out.pdf");
        PdfVariableScope variable(path);
        RecordingDialogs dialogs;
        PdfPrinter printer(testRunSettings());
        printer.printLine("x");
        printer.endDoc();
        printer.finishRun();
        QCOMPARE(printer.status(), Printer::Status::Failed);
        QVERIFY2(printer.failureDescription().contains(QDir::toNativeSeparators(path)),
                 qPrintable(printer.failureDescription()));
        QVERIFY(printer.failureDescription().size() > path.size() + 25); // the system's reason follows
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"blocker"}));
        QVERIFY(dialogs.boxes.isEmpty()); // the printout reports it, under its own title
    }

    // unusedPdfPath proposes the document name plus .pdf, then " (2)", " (3)" and so on, taking
    // the first one that is free.
    void aTakenNameIsNotProposedAgain()
    {
        QTemporaryDir dir;
        QCOMPARE(unusedPdfPath(dir.path(), "Corvana"), dir.filePath("Corvana.pdf"));
        for (const char *name : {"Corvana.pdf", "Corvana (2).pdf"}) {
            // Opening for writing creates the empty file, and the file is closed when it goes out
            // of scope at the end of each pass.
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(unusedPdfPath(dir.path(), "Corvana"), dir.filePath("Corvana (3).pdf"));
    }

    // A job ended before cancelRun stays delivered, with both of its pages; the job still open is
    // dropped, later prints are ignored, and the run keeps no output.
    void aRunCalledOffKeepsWhatAPrinterWasSentAndNoPdfFile()
    {
        RecordingPrinter printer;
        printer.printLine("sheet 1");
        printer.newPage();
        printer.endDoc();
        printer.printLine("sheet 2, never sent");
        printer.cancelRun();
        printer.printLine("nor this");
        printer.finishRun();
        QCOMPARE(printer.status(), Printer::Status::Cancelled);
        QCOMPARE(printer.jobs().size(), 1);
        QCOMPARE(printer.jobsDelivered(), 1);
        QCOMPARE(printer.pagesDelivered(), 2);
        QVERIFY(!printer.recording()->outputKept);

        // A PDF file holds its pages back: a run called off keeps none, and
        // the file it would have replaced stays as it was.
        QTemporaryDir dir;
        const QString path = dir.filePath("run.pdf");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        PdfVariableScope variable(path);
        RecordingDialogs dialogs;
        PdfPrinter pdf(testRunSettings());
        pdf.printLine("page 1");
        pdf.endDoc();
        // One page is ended, but the cancelled run delivers none of it and never touches the
        // earlier file.
        QCOMPARE(pdf.pagesEnded(), 1);
        pdf.cancelRun();
        pdf.finishRun();
        QCOMPARE(pdf.pagesDelivered(), 0);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"run.pdf"}));
        QVERIFY(dialogs.boxes.isEmpty());
    }

    // Liberation Mono gives each character 0.6 em: at 10 points that is 6 points, or 120 twips, so
    // the eight letters of "Measured" come to about 960 twips. Doubling the size doubles the
    // width.
    void textIsMeasuredAsItIsPrinted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("measure.pdf");
        PdfVariableScope variable(path);
        PdfPrinter printer(testRunSettings());
        printer.setFontName("Liberation Mono");
        printer.setFontSize(10);
        // Asked before anything is printed: a US Letter page less its margins.
        QCOMPARE(printer.printableWidth(), (612 - 36) * 20);
        const qint32 word = printer.textWidth("Measured");
        QVERIFY2(qAbs(word - 8 * 120) <= 2, qPrintable(QString::number(word))); // 0.6 em a character
        printer.setFontSize(20);
        QVERIFY(qAbs(printer.textWidth("Measured") - 2 * word) <= 2);
        printer.printLine("Measured");
        printer.finishRun();
        const QList<PdfPage> pages = readPdfText(path);
        QCOMPARE(pages.size(), 1);
        const PdfWord *printed = pages[0].find("Measured");
        QVERIFY(printed);
        // Printed at 20 points, the word should span 2 * word / 20 points, about 96.
        QVERIFY(qAbs((printed->xMax - printed->xMin) - 2 * word / 20.0) <= 1.0);

        PdfPrinter landscape(testRunSettings());
        landscape.setOrientation(PrinterOrientation::Landscape);
        // Landscape swaps the sides, giving 756 points, or 15120 twips.
        QCOMPARE(landscape.printableWidth(), (792 - 36) * 20);
        // The system printer reads its page from the printer.
        auto device = [] {
            // A PDF-format QPrinter lets the system printer be measured without a real printer; no
            // output file is set, because nothing is printed through it.
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
            return printer;
        };
        SystemPrinter system(testRunSettings(), device);
        // On A4 (595 by 842 points) with 36-point margins on each side, the width is expected
        // within 20 twips, one point.
        QVERIFY(qAbs(system.printableWidth() - (595 - 72) * 20) <= 20);
        system.setOrientation(PrinterOrientation::Landscape);
        QVERIFY(qAbs(system.printableWidth() - (842 - 72) * 20) <= 20);
    }

    // The factory is called once per job, so two jobs give two files. Its 36-point margins move
    // the expected positions: 1440 twips lands at 36 + 72 = 108 points.
    void theSystemPrinterSendsEachJobOnItsOwnWithinThePrintableArea()
    {
        QTemporaryDir dir;
        int jobs = 0;
        // Stands in for the spooler: each job becomes a file, on a page
        // whose printable area starts half an inch in.
        auto device = [&] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            // The count is raised before it is used, so the first job writes job1.pdf.
            printer->setOutputFileName(dir.filePath(QStringLiteral("job%1.pdf").arg(++jobs)));
            printer->setPageSize(QPageSize(QPageSize::Letter));
            printer->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
            return printer;
        };
        SystemPrinter printer(testRunSettings(), device);
        printAt(printer, 1440, 1440, "Portrait");
        printer.endDoc();
        printer.setOrientation(PrinterOrientation::Landscape);
        printAt(printer, 2880, 720, "Landscape");
        printer.newPage();
        printAt(printer, 0, 0, "Second");
        printer.endDoc();
        printer.finishRun();
        QCOMPARE(printer.status(), Printer::Status::Ready);
        QCOMPARE(jobs, 2);

        const QList<PdfPage> first = readPdfText(dir.filePath("job1.pdf"));
        QCOMPARE(first.size(), 1);
        QCOMPARE(QSizeF(first[0].width, first[0].height), QSizeF(612, 792));
        const PdfWord *portrait = first[0].find("Portrait");
        QVERIFY(portrait);
        QVERIFY(qAbs(portrait->xMin - pagePoints(1440, 36)) <= 1.0);
        QVERIFY(qAbs(portrait->yMin - pagePoints(1440, 36)) <= 1.0);

        const QList<PdfPage> second = readPdfText(dir.filePath("job2.pdf"));
        // newPage within the landscape job adds a second page to the same file, rather than
        // starting a new job.
        QCOMPARE(second.size(), 2);
        QCOMPARE(QSizeF(second[0].width, second[0].height), QSizeF(792, 612));
        const PdfWord *landscape = second[0].find("Landscape");
        QVERIFY(landscape);
        QVERIFY(qAbs(landscape->xMin - pagePoints(2880, 36)) <= 1.0);
        QVERIFY(qAbs(landscape->yMin - pagePoints(720, 36)) <= 1.0);
        QVERIFY(second[1].find("Second"));
    }
};

// QTEST_MAIN supplies main, and the moc file is included because Q_OBJECT is declared in this
// source file.
QTEST_MAIN(tst_Printing)
#include "tst_printing.moc"

/*
 * Runs ScreenFormatPrintout against a RecordingPrinter and against a real PDF run, and checks
 * where each control of a ScreenContents lands on paper. A text box becomes a rectangle call
 * followed by a text call, and a label becomes one caption call. All of these follow an empty
 * opening line at the page corner, and every call uses the contents' font. A long box text is
 * measured in the PDF against the box's right edge. A printer that refuses the page must yield a
 * returned PrintProblem, with no output kept and no message box.
 */
#include "corvana/print/Printout.h"
#include "corvana/print/ScreenFormat.h"
#include "platform/Dialogs.h"
#include "platform/printing/PrintRuns.h"
#include "platform/printing/RecordingPrinter.h"
#include "support/PdfText.h"
#include "support/ScopedProgramFolder.h"

#include <QtTest>

using platform::PrintCall;
using platform::PrinterOrientation;

class tst_ScreenFormat : public QObject {
    Q_OBJECT
private slots:
    void captionsAndBoxesStandWhereTheControlsAre()
    {
        platform::RecordingDialogs boxes;
        platform::RecordingPrinter printer;
        printer.setOrientation(PrinterOrientation::Landscape); // left over from an earlier run
        printer.setFontBold(true);
        ScreenContents contents;
        contents.fontName = "Liberation Serif";
        contents.fontSize = 12;
        // Controls print in list order, not by position: the label at y 405 is listed last and
        // becomes the last call, although it lies above the second box.
        contents.controls = {
            {ScreenControl::Kind::TextBox, QRect(1410, 300, 3855, 330), "Ann Example"},
            {ScreenControl::Kind::TextBox, QRect(1410, 750, 3855, 330), ""},
            {ScreenControl::Kind::Label, QRect(120, 405, 465, 210), "Name"},
        };
        ScreenFormatPrintout(printer, contents).ScreenFormat();

        // No box, one recorded job and kept output mean the run ended normally.
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(printer.jobs().size(), 1);
        QVERIFY(printer.recording()->outputKept);
        const QList<PrintCall> calls = printer.jobs()[0].calls;
        QCOMPARE(calls.size(), 6);
        // The empty line that opens the page, at its corner.
        QCOMPARE(calls[0].text, QString());
        QCOMPARE(QPoint(calls[0].x, calls[0].y), QPoint(0, 0));
        // Portrait, although the printer was left in landscape beforehand, so the printout sets
        // the orientation itself instead of inheriting it.
        QCOMPARE(calls[0].orientation, PrinterOrientation::Portrait);
        // A box: its outline where the box is, its text 50 twips inside.
        QCOMPARE(calls[1].kind, PrintCall::Kind::Rectangle);
        // x2 and y2 are the far corner, left plus width and top plus height: 1410 + 3855 = 5265
        // and 300 + 330 = 630.
        QCOMPARE(QRect(QPoint(calls[1].x, calls[1].y), QPoint(calls[1].x2, calls[1].y2)),
                 QRect(QPoint(1410, 300), QPoint(1410 + 3855, 300 + 330)));
        QCOMPARE(calls[2].text, QString("Ann Example"));
        // The text starts 50 twips in from the box corner: 1410 + 50 = 1460 and 300 + 50 = 350.
        QCOMPARE(QPoint(calls[2].x, calls[2].y), QPoint(1460, 350));
        // An empty box is still drawn.
        QCOMPARE(calls[3].kind, PrintCall::Kind::Rectangle);
        // Second box: 1410 + 3855 = 5265 and 750 + 330 = 1080.
        QCOMPARE(QPoint(calls[3].x2, calls[3].y2), QPoint(5265, 1080));
        QCOMPARE(calls[4].text, QString());
        // A label: its caption at its corner.
        QCOMPARE(calls[5].text, QString("Name"));
        QCOMPARE(QPoint(calls[5].x, calls[5].y), QPoint(120, 405));
        // The font of the contents reaches every call, including the opening line and the
        // rectangles.
        for (const PrintCall &call : calls) {
            QCOMPARE(call.fontName, QString("Liberation Serif"));
            QCOMPARE(call.fontSize, 12.0);
        }
    }

    // As on screen, a box shows on paper only what fits inside it: a long
    // text does not run over the box beside it or off the page.
    void aLongTextStaysInsideItsBox()
    {
        ScopedProgramFolder home("CORVANA_HOME");
        platform::RecordingDialogs boxes;
        ScreenContents contents;
        // Three hundred repetitions are far wider than the 2000-twip box. The next box starts at x
        // 4000, so any overflow shows up as words past the first box's right edge.
        contents.controls = {
            {ScreenControl::Kind::TextBox, QRect(1410, 300, 2000, 330), QString("Telephone ").repeated(300)},
            {ScreenControl::Kind::TextBox, QRect(4000, 300, 2000, 330), "Fax"},
        };
        const QString path = home.filePath("screen.pdf");
        // While the variable is set, the run from printRuns() writes this file; it is unset again
        // so that it does not reach later tests.
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        {
            // The inner block destroys the printer before readPdfText opens the file, so the run
            // has ended by then.
            const std::unique_ptr<platform::Printer> printer = platform::printRuns().startRun(
                CorvanaPrintRunSettings());
            ScreenFormatPrintout(*printer, contents).ScreenFormat();
        }
        qunsetenv("CORVANA_PRINT_PDF");

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].find("Telephone"));
        QVERIFY(pages[0].find("Fax"));
        // PDF positions are in points, 20 twips each, offset 18 points. The box's right edge at
        // 1410 + 2000 = 3410 twips is therefore 18 + 170.5 = 188.5 points.
        const double boxRight = 18 + (1410 + 2000) / 20.0;
        for (const PdfWord &word : pages[0].words) {
            // The Fax box starts at 4000 twips, beyond boxRight, so its word is exempt; every
            // other word comes from the long text.
            if (word.text != "Fax")
                QVERIFY2(word.xMax <= boxRight, qPrintable(QString("%1 at %2").arg(word.text).arg(word.xMin)));
        }
    }

    void aRefusedPageIsReportedAsAPrintError()
    {
        platform::RecordingDialogs boxes;
        platform::RecordingPrinter printer;
        // The first job fails as it ends, so the only page is refused.
        printer.failAtJobEnd(1, "The printer is offline.");
        ScreenContents contents;
        contents.controls = {{ScreenControl::Kind::Label, QRect(120, 405, 465, 210), "Name"}};
        const std::optional<PrintProblem> problem = ScreenFormatPrintout(printer, contents).ScreenFormat();

        // A refused job is not recorded and nothing is kept. The failure comes back only as the
        // returned problem; the printout shows no box itself.
        QVERIFY(printer.jobs().isEmpty());
        QVERIFY(!printer.recording()->outputKept);
        QVERIFY(problem);
        QCOMPARE(problem->kind, PrintProblem::Kind::Failed);
        QCOMPARE(problem->description, QString("The printer is offline."));
        QCOMPARE(problem->title, QString("Print Error"));
        QVERIFY(boxes.boxes.isEmpty());
    }
};

QTEST_MAIN(tst_ScreenFormat)
#include "tst_screenformat.moc"

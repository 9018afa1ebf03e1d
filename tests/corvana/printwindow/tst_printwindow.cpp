/*
 * Opens the real main window on a generated rolodex through MainWindowTest, drives the modal
 * frmPrint dialog from a polling timer, and checks what each format sends to the print runs.
 * start() installs a RecordingPrintRuns so that each run is recorded. Tests that need a real PDF
 * reset it, set CORVANA_PRINT_PDF and read the file back. openPrintWindow() arms whenPrintShows()
 * before pressing Ctrl+P or the toolbar button. It then checks that the dialog is gone and
 * reactivates the main window.
 */
#include "../support/MainWindowFixture.h"

#include "corvana/printwindow/frmPrint.h"
#include "corvana/records/NameListModel.h"
#include "platform/MousePointer.h"
#include "platform/Twips.h"
#include "platform/printing/PrintProgressWindow.h"
#include "platform/printing/PrintRuns.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using platform::PrintCall;
using platform::PrintJob;
using platform::PrintRecording;

namespace {

// Runs `act` on the print window as soon as it is shown modally; the watch
// ends with `owner`.
void whenPrintShows(QObject *owner, std::function<void(frmPrint *)> act)
{
    // The timer is parented to owner, so it is deleted with it even if the dialog never appears.
    auto *poll = new QTimer(owner);
    poll->setInterval(10);
    // The timer keeps firing while the modal dialog runs its own event loop, which is how act gets
    // to work the dialog at all.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
        auto *dialog = qobject_cast<frmPrint *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopping before act makes act run only once, even if act processes events.
        poll->stop();
        act(dialog);
    });
    poll->start();
}

QRadioButton *option(frmPrint *dialog, const char *name)
{
    return dialog->findChild<QRadioButton *>(QString::fromLatin1(name));
}

void click(QWidget *widget)
{
    // QVERIFY only returns from this helper, so a missing control fails the test before any click
    // on null.
    QVERIFY2(widget, "no such control");
    // Clicks 8 pixels in from the left edge, halfway down.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(8, widget->height() / 2));
}

void clickPrint(frmPrint *dialog)
{
    click(dialog->findChild<QPushButton *>(QStringLiteral("cmdPrint")));
}

// The scope option chosen and which scope options can be chosen, as
// "Current", "Selected" or "All" with a "-" for a disabled one.
QString scopeState(frmPrint *dialog)
{
    QStringList state;
    // The order is fixed, so the result reads like "-Current Selected *All".
    for (const char *name : {"OptCurrent", "OptSelected", "OptAll"}) {
        QRadioButton *button = option(dialog, name);
        QString text = button->text();
        if (!button->isEnabled())
            text.prepend('-');
        // '*' is prepended after '-', so a checked, disabled option reads "*-Current".
        if (button->isChecked())
            text.prepend('*');
        state << text;
    }
    return state.join(' ');
}

QStringList labelTexts(const PrintJob &job)
{
    QStringList texts;
    for (const PrintCall &line : job.lines()) {
        if (!line.text.isEmpty())
            texts << line.text;
    }
    return texts;
}

QRect twips(const QRect &pixels)
{
    // x, y, width and height are each converted separately, so the result compares with the twip
    // rectangles of the form's design.
    return QRect(platform::pixelsToTwips(pixels.x()), platform::pixelsToTwips(pixels.y()),
                 platform::pixelsToTwips(pixels.width()), platform::pixelsToTwips(pixels.height()));
}

} // namespace

// The print window on the real main window: its scope proposal and option
// rules, what each format prints of the main window, and how it ends.
class tst_PrintWindow : public MainWindowTest {
    Q_OBJECT

    std::unique_ptr<platform::RecordingPrintRuns> runs;

    // Opens a rolodex of `contacts` contacts; the printouts are recorded.
    void start(int contacts = 3)
    {
        runs.reset(); // restores the system's runs first
        runs = std::make_unique<platform::RecordingPrintRuns>();
        // showAfterMs is static, so start() sets it back to 400 ms for each test. Short runs then
        // finish without a progress window, and one test lowers it to 0.
        PrintProgressWindow::showAfterMs = 400;
        QStringList lines;
        for (int i = 1; i <= contacts; ++i) {
            // Names are zero-padded to three digits: Contact001 to Contact100.
            const QString name = QStringLiteral("Contact%1").arg(i, 3, 10, QLatin1Char('0'));
            // After the name come the street, an empty line, the town, another empty field, and
            // then T, F, H and M joined to the name; the tests look for these texts on paper.
            lines << record({name, "Street " + name, "", "Town", "", "T" + name, "F" + name, "H" + name, "M" + name});
        }
        window = startOn(folder->writeRolodex(QStringLiteral("friends.crv"), lines));
    }
    void selectOnly(const QStringList &names)
    {
        // Ctrl-clicks add to the selection; the check confirms that exactly these names are
        // selected, in this order.
        window->nameList()->clearSelection();
        for (const QString &name : names)
            clickEntry(window.get(), name, Qt::ControlModifier);
        QCOMPARE(selectedNames(window.get()), names);
    }
    // Opens the print window with Ctrl+P, lets `act` work it, and waits
    // until it has gone.
    void openPrintWindow(std::function<void(frmPrint *)> act, bool fromToolbar = false)
    {
        // shown tells a dialog that never appeared apart from one that was handled, since the key
        // press only returns once the modal dialog has closed.
        bool shown = false;
        whenPrintShows(window.get(), [&](frmPrint *dialog) {
            shown = true;
            act(dialog);
        });
        if (fromToolbar)
            QTest::mouseClick(control<QWidget>(window.get(), "Toolbar1.Buttons(6)"), Qt::LeftButton);
        else
            pressKey(window.get(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(shown);
        // The closed dialog must be destroyed, not merely hidden.
        QVERIFY(!window->findChild<frmPrint *>());
        // The offscreen platform does not hand activation back by itself.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

private slots:
    void theWindowOpensWithAScopeProposedBySelection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("fromToolbar");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("none selected") << QStringList() << false << "-Current Selected *All";
        QTest::newRow("one selected, toolbar") << QStringList{"Contact002"} << true << "-Current Selected *All";
        QTest::newRow("two selected") << QStringList{"Contact001", "Contact003"} << false << "-Current *Selected All";
    }
    void theWindowOpensWithAScopeProposedBySelection()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, fromToolbar);
        QFETCH(QString, proposed);
        start();
        selectOnly(selected);
        openPrintWindow(
            [&](frmPrint *dialog) {
                QCOMPARE(dialog->windowTitle(), QString("Print"));
                QVERIFY(dialog->isModal());
                // The dialog measures 5580 by 3885 twips, and equal minimum and maximum sizes keep
                // it at that size.
                QCOMPARE(dialog->size(), platform::twipsRect(0, 0, 5580, 3885).size());
                QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
                QVERIFY(!(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
                const QPoint centre = dialog->frameGeometry().center();
                // Only the horizontal centre is checked, within 2 pixels.
                QVERIFY(qAbs(centre.x() - dialog->screen()->geometry().center().x()) <= 2);
                // Labels disable Current. Two or more selected names propose Selected; none or one
                // selected name proposes All.
                QCOMPARE(scopeState(dialog), proposed);
                QVERIFY(option(dialog, "OptLabels")->isChecked());
                QCOMPARE(option(dialog, "OptLabels")->text(), QString("Avery style 3x10 labels"));
                QCOMPARE(option(dialog, "optTabular")->text(), QString("Tabular format"));
                QCOMPARE(option(dialog, "OptScreen")->text(), QString("Screen format"));
                // Two groups: one panel holds them, each option in its frame.
                QCOMPARE(option(dialog, "OptAll")->parentWidget()->objectName(), QString("SSFrame1"));
                QCOMPARE(option(dialog, "OptScreen")->parentWidget()->objectName(), QString("SSFrame2"));
                QCOMPARE(dialog->findChild<QGroupBox *>("SSFrame2")->parentWidget()->objectName(), QString("SSPanel1"));
                QCOMPARE(twips(option(dialog, "OptLabels")->geometry()), QRect(450, 360, 2175, 225));
                auto *print = dialog->findChild<QPushButton *>("cmdPrint");
                QCOMPARE(print->text(), QString("Print"));
                QVERIFY(print->isDefault());
                QCOMPARE(twips(print->geometry()), QRect(4170, 390, 1095, 375));
                // Escape closes the dialog without printing, so no run is recorded.
                QTest::keyClick(dialog, Qt::Key_Escape);
            },
            fromToolbar);
        QVERIFY(runs->runs.isEmpty());
    }

    void theFormatDecidesWhichScopesCanBeChosen()
    {
        start();
        selectOnly({"Contact002"});
        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "OptSelected")); // chosen by hand
            QCOMPARE(scopeState(dialog), QString("-Current *Selected All"));
            // Screen format enables only Current and checks it.
            click(option(dialog, "OptScreen"));
            QCOMPARE(scopeState(dialog), QString("*Current -Selected -All"));
            // Tabular disables Current again and drops the choice made by hand, proposing All
            // because only one name is selected.
            click(option(dialog, "optTabular"));
            QCOMPARE(scopeState(dialog), QString("-Current Selected *All"));
            // Selected is chosen again, so the next check shows that switching to Labels proposes
            // All over it.
            click(option(dialog, "OptSelected"));
            click(option(dialog, "OptLabels")); // proposes again
            QCOMPARE(scopeState(dialog), QString("-Current Selected *All"));
            // Choosing a scope leaves the format alone, and the reverse.
            QVERIFY(option(dialog, "OptLabels")->isChecked());
            click(dialog->findChild<QPushButton *>("cmdCancel"));
        });
        QVERIFY(runs->runs.isEmpty());
    }

    void selectedChosenByHandPrintsOnlyTheSelected_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("one") << QStringList{"Contact002"};
        // With nothing selected, Selected still prints one job, with no text at all.
        QTest::newRow("none: one blank sheet") << QStringList();
    }
    void selectedChosenByHandPrintsOnlyTheSelected()
    {
        QFETCH(QStringList, selected);
        start();
        selectOnly(selected);
        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "OptSelected"));
            clickPrint(dialog);
        });
        QCOMPARE(runs->runs.size(), 1);
        const PrintRecording &run = *runs->runs[0];
        QCOMPARE(run.jobs.size(), 1);
        QStringList expected;
        if (!selected.isEmpty())
            expected = QStringList{"Contact002", "Street Contact002", "Town"};
        QCOMPARE(labelTexts(run.jobs[0]), expected);
        // The run settings name the environment variable through which a PDF path can be given.
        QCOMPARE(runs->settings[0].pdfVariable, QString("CORVANA_PRINT_PDF"));
    }

    void cancelEscapeAndTheCloseBoxPrintNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // way picks the Cancel button, Escape pressed on an option, or the window's close box.
    void cancelEscapeAndTheCloseBoxPrintNothing()
    {
        QFETCH(int, way);
        start();
        selectOnly({"Contact001", "Contact002"});
        // The displayed name is kept so the test can confirm that closing the dialog leaves the
        // main window's record untouched.
        const QString shown = box(window.get(), "txtName")->text();
        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "optTabular"));
            if (way == 0)
                click(dialog->findChild<QPushButton *>("cmdCancel"));
            else if (way == 1)
                QTest::keyClick(option(dialog, "optTabular"), Qt::Key_Escape);
            else
                dialog->close();
        });
        QVERIFY(runs->runs.isEmpty());
        QVERIFY(dialogs->inputs.isEmpty()); // no title was asked
        QCOMPARE(selectedNames(window.get()), QStringList({"Contact001", "Contact002"}));
        QCOMPARE(box(window.get(), "txtName")->text(), shown);
        QVERIFY(!platform::mousePointer().isHourglass());
    }

    void theScreenFormatPrintsTheFieldAreaAsItIsNow()
    {
        // Field1 renames the Name caption to Company, and the font settings must reach the screen
        // printout.
        folder->writeSettings("[Font]\nDefaultFont=Liberation Serif\nDefaultSize=10\n"
                              "[Settings]\nField1=Company\n");
        start();
        clickEntry(window.get(), "Contact002");
        // Enlarging the window forces printed positions to come from the controls' current
        // geometry, not the form design. QTRY_VERIFY waits until layout has widened the name box
        // past 5/4 of 3855 twips.
        window->resize(window->size() * 3 / 2);
        QTRY_VERIFY(box(window.get(), "txtName")->width() > platform::twipsToPixels(3855) * 5 / 4);
        const QRect nameBox = twips(box(window.get(), "txtName")->geometry());
        const QRect nameLabel = twips(window->findChild<QLabel *>("lblName")->geometry());

        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "OptScreen"));
            clickPrint(dialog);
        });
        QCOMPARE(runs->runs.size(), 1);
        QCOMPARE(runs->runs[0]->jobs.size(), 1);
        const QList<PrintCall> calls = runs->runs[0]->jobs[0].calls;
        QCOMPARE(calls.size(), 1 + 14 * 2 + 14); // opening line; box and text; caption
        QCOMPARE(calls[0].orientation, platform::PrinterOrientation::Portrait);
        // The first control is the Name box, where it stands after the resize.
        QCOMPARE(calls[1].kind, PrintCall::Kind::Rectangle);
        QCOMPARE(QRect(QPoint(calls[1].x, calls[1].y), QPoint(calls[1].x2, calls[1].y2)),
                 QRect(nameBox.topLeft(), nameBox.topLeft() + QPoint(nameBox.width(), nameBox.height())));
        QCOMPARE(calls[2].text, QString("Contact002"));
        // The box text stands 50 twips in from the box's corner.
        QCOMPARE(QPoint(calls[2].x, calls[2].y), nameBox.topLeft() + QPoint(50, 50));
        const auto caption = std::find_if(calls.cbegin(), calls.cend(),
                                          [](const PrintCall &call) { return call.text == QLatin1String("Company"); });
        QVERIFY(caption != calls.cend());
        // The caption carries Company from the settings and stands at the label's corner.
        QCOMPARE(QPoint(caption->x, caption->y), nameLabel.topLeft());
        for (const PrintCall &call : calls) {
            QCOMPARE(call.fontName, QString("Liberation Serif"));
            QCOMPARE(call.fontSize, 10.0);
        }
    }

    void aCaptionCutOnScreenIsCutOnPaper()
    {
        // The long Field9 caption no longer fits its label, so the screen ends it with an
        // ellipsis.
        folder->writeSettings("[Settings]\nField9=Modem/Data line with a long caption\n");
        start();
        clickEntry(window.get(), "Contact002");
        const auto *label = window->findChild<QLabel *>("lblModem");
        QVERIFY(label->text().endsWith(QChar(0x2026))); // cut on screen
        const QRect modemBox = twips(box(window.get(), "txtModem")->geometry());
        runs.reset(); // the system's runs: CORVANA_PRINT_PDF names the file
        const QString path = folder->path("screen.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        // The guard unsets the variable even when a check below returns early, so it cannot reach
        // later tests.
        const auto unsetVariable = qScopeGuard([] { qunsetenv("CORVANA_PRINT_PDF"); });
        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "OptScreen"));
            clickPrint(dialog);
        });

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        // The caption is cut as on screen and ends before the box beside it.
        const auto caption = std::find_if(pages[0].words.cbegin(), pages[0].words.cend(),
                                          [](const PdfWord &word) { return word.text.startsWith("Mode"); });
        QVERIFY(caption != pages[0].words.cend());
        QVERIFY2(caption->text.endsWith(QChar(0x2026)), qPrintable(caption->text));
        // "caption", the last word of the long text, must not appear anywhere.
        QVERIFY(!pages[0].find("caption"));
        // Words on the caption's line, within 2 points vertically, that start left of the Modem
        // box must end at its left edge.
        const double boxLeft = 18 + modemBox.left() / 20.0;
        for (const PdfWord &word : pages[0].words) {
            if (qAbs(word.yMin - caption->yMin) < 2 && word.xMin < boxLeft)
                QVERIFY2(word.xMax <= boxLeft, qPrintable(word.text));
        }
        QVERIFY(pages[0].find("MContact002")); // the box's text, whole
    }

    void theTableIsHeadedWithTheTelephoneCaptionsShown()
    {
        // Fields 6 to 9 rename the four phone headings. The Report section holds the title to
        // propose, and the font applies to the table.
        folder->writeSettings("[Settings]\nField6=Office\nField7=Fax\nField8=Home\nField9=Data line\n"
                              "[Report]\nTitle=last time\n[Font]\nDefaultFont=Liberation Serif\n");
        start();
        // The queued answer is what the title prompt returns.
        dialogs->inputAnswers.enqueue(QStringLiteral("Friends"));
        openPrintWindow([&](frmPrint *dialog) {
            click(option(dialog, "optTabular"));
            clickPrint(dialog);
        });
        // The title is asked for, the one used last proposed and the answer
        // remembered.
        QCOMPARE(dialogs->inputs.size(), 1);
        QCOMPARE(dialogs->inputs[0].prompt, QString("\r\r\r\r\r\rReport title:"));
        QCOMPARE(dialogs->inputs[0].title, QString("Title"));
        QCOMPARE(dialogs->inputs[0].defaultText, QString("last time"));
        // The answer is written back to the settings and becomes the next proposal.
        QCOMPARE(ReadIniString("Report", "Title"), QString("Friends"));
        QVERIFY(!platform::mousePointer().isHourglass());
        QCOMPARE(runs->runs.size(), 1);
        const QStringList texts = labelTexts(runs->runs[0]->jobs.constFirst());
        // The title prints in capitals, followed by the headings with the phone captions from the
        // settings.
        QCOMPARE(texts.mid(0, 7), QStringList({"FRIENDS", "Name", "Address", "Office", "Fax", "Home", "Data line"}));
        QVERIFY(texts.contains("Contact003"));
        // In the default font of the settings.
        for (const PrintCall &line : runs->runs[0]->jobs.constFirst().lines())
            QCOMPARE(line.fontName, QString("Liberation Serif"));
    }

    void printingWaitsWithTheHourglassAndEndsAfterAFailure()
    {
        start();
        bool hourglassWhilePrinting = false;
        bool printDisabledWhilePrinting = false;
        // prepareNext runs on the new recording printer while printing is under way, so it can set
        // up the failure and also observe the hourglass and the Print button.
        runs->prepareNext = [&](platform::RecordingPrinter &printer) {
            printer.failAtJobEnd(1, "The printer is out of paper.");
            hourglassWhilePrinting = platform::mousePointer().isHourglass();
            // findChild reaches cmdPrint from the main window, so the dialog is still its
            // descendant while printing.
            auto *print = window->findChild<QPushButton *>("cmdPrint");
            printDisabledWhilePrinting = print && !print->isEnabled();
        };
        openPrintWindow([&](frmPrint *dialog) { clickPrint(dialog); });
        QVERIFY(hourglassWhilePrinting);
        QVERIFY(printDisabledWhilePrinting);
        // Once the failure has been reported, the hourglass is gone and no output is kept.
        QVERIFY(!platform::mousePointer().isHourglass());
        QVERIFY(!runs->runs[0]->outputKept);
        QCOMPARE(dialogs->boxes.size(), 1);
        // The default format is labels, so the box is titled Labels Error and carries the
        // printer's message.
        QCOMPARE(dialogs->boxes[0].title, QString("Labels Error"));
        QCOMPARE(dialogs->boxes[0].text, QString("The printer is out of paper."));
    }

    void aLongRunShowsItsProgressAndCanBeCalledOff()
    {
        start(100); // four sheets
        // A delay of 0 shows the progress window as soon as printing starts.
        PrintProgressWindow::showAfterMs = 0;
        bool progressShown = false;
        auto *cancelWhenShown = new QTimer(window.get());
        // A zero interval polls on every pass of the event loop until the progress dialog is
        // visible, then clicks its push button.
        cancelWhenShown->setInterval(0);
        connect(cancelWhenShown, &QTimer::timeout, window.get(), [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || progress->objectName() != QLatin1String("PrintProgress") || !progress->isVisible())
                return;
            cancelWhenShown->stop();
            progressShown = true;
            // The progress maximum is the number of contacts, 100.
            QCOMPARE(progress->maximum(), 100);
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        });
        openPrintWindow([&](frmPrint *dialog) {
            cancelWhenShown->start();
            clickPrint(dialog);
        });
        QVERIFY(progressShown);
        const PrintRecording &run = *runs->runs[0];
        // The sheets sent before the cancel stay sent; nothing follows them.
        const qsizetype sent = run.jobs.size();
        // The cancel lands after the first sheet and before the fourth, so one to three jobs were
        // sent.
        QVERIFY(sent >= 1 && sent < 4);
        QVERIFY(!run.outputKept);
        QVERIFY(!run.jobOpen);
        QCOMPARE(dialogs->boxes.size(), 1);
        // A single sheet is reported as "The page", more as "The N pages".
        const QString pages = sent == 1 ? QString("The page") : QString("The %1 pages").arg(sent);
        QCOMPARE(dialogs->boxes[0].text,
                 "Printing cancelled. " + pages + " already sent to the printer will still be printed.");
    }

    void labelsGoToAPdfThroughTheWindow()
    {
        start(3);
        runs.reset(); // the system's runs: CORVANA_PRINT_PDF names the file
        // Two selected names propose Selected, so the default labels format prints only them, in
        // the first two slots.
        selectOnly({"Contact001", "Contact003"});
        const QString path = folder->path("labels.pdf");
        qputenv("CORVANA_PRINT_PDF", path.toLocal8Bit());
        openPrintWindow([&](frmPrint *dialog) { clickPrint(dialog); });
        qunsetenv("CORVANA_PRINT_PDF");
        QVERIFY(dialogs->boxes.isEmpty());

        QString error;
        const QList<PdfPage> pages = readPdfText(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(pages.size(), 1);
        // Slots 1 and 2, a quarter inch in from the page's corner.
        const PdfWord *first = pages[0].find("Contact001");
        const PdfWord *second = pages[0].find("Contact003");
        QVERIFY(first && second);
        QVERIFY(!pages[0].find("Contact002"));
        // Slot 1 starts at 90 by 500 twips; slot 2 lies below it at y 2010, 1510 twips further
        // down.
        QVERIFY(qAbs(first->xMin - (18 + 90 / 20.0)) <= 1.0);
        QVERIFY(qAbs(first->yMin - (18 + 500 / 20.0)) <= 1.0);
        QVERIFY(qAbs(second->yMin - (18 + 2010 / 20.0)) <= 1.0);
    }
};

QTEST_MAIN(tst_PrintWindow)
#include "tst_printwindow.moc"

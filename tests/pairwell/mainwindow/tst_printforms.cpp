/*
 * Drives the Questionnaire tab of the main window with real mouse and key events, then checks what
 * it shows, prints and reports. Each test gets its own temporary program folder, a dialog
 * recorder, a print-run recorder and a started window switched to the tab at index 3. Print
 * buttons are judged by what the recorders caught: the single message box, the run's jobs and
 * settings, and the mouse pointer during and after the run. A data-driven test sends counts that
 * print and counts that are refused with a reason, and one test cancels a huge run from its
 * progress window.
 */
#include "pairwell/mainwindow/frmPatientInfo.h"
#include "pairwell/support/PairwellTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"
#include "platform/printing/PrintProgressWindow.h"
#include "platform/printing/PrintRuns.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using platform::MessageIcon;
using platform::RecordingDialogs;
using platform::RecordingPrinter;
using platform::RecordingPrintRuns;

// The tab "Questionnaire": the service's name, the number of copies and the
// two buttons that print blank forms for new members.
class tst_PrintForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void setupFrameStartsEmptyWithOneCopy();
    void spinButtonStepsTheCopies();
    void buttonsPrintTheCopiesTyped_data();
    void buttonsPrintTheCopiesTyped();
    void aPrinterThatFailsIsReported();
    void manyCopiesCanBeCalledOff();

private:
    // Finds a line edit by object name anywhere under the window; a wrong name gives null.
    QLineEdit *box(const char *name) const { return m_window->findChild<QLineEdit *>(name); }
    // Replaces the box's text the way a user would: click, Ctrl+A, Delete, then type. The final
    // compare proves the box took every character, so the button later reads exactly the row's
    // text, even "-1" or "some".
    void retype(const char *name, const QString &text);
    // direction is the object name of one of the spin control's tool buttons, "up" or "down" as
    // the tests pass it. A failed QVERIFY returns from this helper only, so the calling test is
    // marked failed but keeps running.
    void clickSpin(const char *direction);

    // Created by init in this order and reset by cleanup in the reverse order, so the window goes
    // before the recorders and the folder.
    std::unique_ptr<TemporaryProgramFolder> m_home;
    std::unique_ptr<RecordingDialogs> m_dialogs;
    std::unique_ptr<RecordingPrintRuns> m_runs;
    std::unique_ptr<frmPatientInfo> m_window;
};

void tst_PrintForms::init()
{
    m_home = std::make_unique<TemporaryProgramFolder>();
    m_dialogs = std::make_unique<RecordingDialogs>();
    m_runs = std::make_unique<RecordingPrintRuns>();
    m_window = std::make_unique<frmPatientInfo>();
    m_window->Start();
    m_window->show();
    // Mouse clicks on the tab bar need the window on screen with its geometry set, so wait for it
    // to be exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto *tabs = m_window->findChild<QTabWidget *>("SSTab1");
    // Clicks the centre of tab 3 as a user would; the compare after it fails early if the tab
    // order changes.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Questionnaire"));
}

void tst_PrintForms::cleanup()
{
    m_window.reset();
    m_runs.reset();
    m_dialogs.reset();
    m_home.reset();
}

void tst_PrintForms::retype(const char *name, const QString &text)
{
    QLineEdit *edit = box(name);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QCOMPARE(edit->text(), text);
}

void tst_PrintForms::clickSpin(const char *direction)
{
    auto *spin = m_window->findChild<QWidget *>("SpinButton1");
    QVERIFY(spin);
    QTest::mouseClick(spin->findChild<QToolButton *>(direction), Qt::LeftButton);
}

void tst_PrintForms::setupFrameStartsEmptyWithOneCopy()
{
    auto *frame = m_window->findChild<QGroupBox *>("SSFrame1(7)");
    QVERIFY(frame && frame->isVisible());
    QCOMPARE(frame->title(), QStringLiteral("Questionnaire Setup"));
    QCOMPARE(box("Text2")->text(), QString());
    QCOMPARE(box("Text3")->text(), QStringLiteral("1"));
    QCOMPARE(m_window->findChild<QLabel *>("lblServiceName")->text(), QStringLiteral("Name of your dating service:"));
    QCOMPARE(m_window->findChild<QLabel *>("lblCopies")->text(), QStringLiteral("Number of copies to print:"));
    QCOMPARE(m_window->findChild<QPushButton *>("SSCommand9")->text(),
             QStringLiteral("Print Member Information Forms"));
    QCOMPARE(m_window->findChild<QPushButton *>("SSCommand3")->text(), QStringLiteral("Print Questionnaires"));
    // Every direct child's geometry must lie inside the frame's rectangle; the failure message
    // names the control that spills out.
    for (QWidget *control : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(frame->rect().contains(control->geometry()), qPrintable(control->objectName()));
    // Captions are read whole, not cut off at their control's edge.
    for (const char *name : {"lblServiceName", "lblCopies", "SSCommand9", "SSCommand3"}) {
        auto *control = m_window->findChild<QWidget *>(name);
        // sizeHint is the width the caption needs; a control narrower than that would clip its
        // text.
        QVERIFY2(control->sizeHint().width() <= control->width(), name);
    }
}

void tst_PrintForms::spinButtonStepsTheCopies()
{
    clickSpin("up");
    QCOMPARE(box("Text3")->text(), QStringLiteral("2"));
    clickSpin("down");
    clickSpin("down");
    // Up from the default 1 gives 2, and two downs reach 0.
    QCOMPARE(box("Text3")->text(), QStringLiteral("0"));
    // A third down stays at 0, so the count never goes below zero.
    clickSpin("down");
    QCOMPARE(box("Text3")->text(), QStringLiteral("0"));
    // A fractional value is stepped as typed, not rounded: 2.5 up gives 3.5.
    retype("Text3", "2.5");
    clickSpin("up");
    QCOMPARE(box("Text3")->text(), QStringLiteral("3.5"));
}

void tst_PrintForms::buttonsPrintTheCopiesTyped_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("copies");
    QTest::addColumn<int>("jobs");
    QTest::addColumn<QString>("message");
    // The message after a run that printed; each refused row carries its own reason text instead.
    const QString formsSent = "Member Information Forms have been sent to the printer.";
    const QString questionnairesSent = "Questionnaires have been sent to the printer.";
    QTest::newRow("forms 1") << "SSCommand9"
                             << "1" << 1 << formsSent;
    // 1.5 forms give two jobs, while "1" gives one, so the count is rounded before printing, not
    // cut down.
    QTest::newRow("forms 1.5 -> 2") << "SSCommand9"
                                    << "1.5" << 2 << formsSent;
    QTest::newRow("questionnaires 2.5 -> 2") << "SSCommand3"
                                             << "2.5" << 6 << questionnairesSent;
    // Nothing is printed, and the box says why.
    QTest::newRow("questionnaires 0") << "SSCommand3"
                                      << "0" << 0 << "Nothing was printed: the number of copies to print is 0.";
    QTest::newRow("forms nothing") << "SSCommand9"
                                   << "" << 0 << "Nothing was printed: the number of copies to print is empty.";
    QTest::newRow("forms -1") << "SSCommand9"
                              << "-1" << 0 << "Nothing was printed: the number of copies to print is -1.";
    QTest::newRow("questionnaires text") << "SSCommand3"
                                         << "some" << 0 << "Nothing was printed: \"some\" is not a number of copies.";
    // 0.4 is a positive number but rounds to 0, and its message names both the typed value and the
    // rounded one.
    QTest::newRow("questionnaires 0.4") << "SSCommand3"
                                        << "0.4" << 0
                                        << "Nothing was printed: the number of copies to print, 0.4, rounds to 0.";
}

void tst_PrintForms::buttonsPrintTheCopiesTyped()
{
    QFETCH(QString, button);
    QFETCH(QString, copies);
    QFETCH(int, jobs);
    QFETCH(QString, message);
    // The name has spaces around it, but the expected title below has none, so the form trims the
    // name before use.
    retype("Text2", "  Sunrise Dating ");
    retype("Text3", copies);
    bool hourglassWhilePrinting = false;
    // prepareNext gets the printer of the next run; the hourglass must already be showing when it
    // is called, and it must be gone again once the click returns.
    m_runs->prepareNext = [&](RecordingPrinter &) { hourglassWhilePrinting = platform::mousePointer().isHourglass(); };

    QTest::mouseClick(m_window->findChild<QPushButton *>(button), Qt::LeftButton);

    // Exactly one message box for every row, whether the run printed or was refused.
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].text, message);
    QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Pairwell"));
    QCOMPARE(m_dialogs->boxes[0].icon, MessageIcon::Information);
    // A refused count starts no print run and leaves the normal pointer.
    if (jobs == 0) {
        QVERIFY(m_runs->runs.isEmpty());
        QVERIFY(!platform::mousePointer().isHourglass());
        return;
    }
    QCOMPARE(m_runs->runs.size(), 1);
    QCOMPARE(m_runs->settings[0].pdfVariable, QStringLiteral("PAIRWELL_PRINT_PDF"));
    const platform::PrintRecording &run = *m_runs->runs[0];
    QCOMPARE(run.jobs.size(), jobs);
    QVERIFY(run.outputKept);
    const QString title = button == "SSCommand9" ? QString(45, ' ') + "Sunrise Dating Information Form"
                                                 : QString(50, ' ') + "Sunrise Dating Questionnaire";
    // The first job's second line is its title: the trimmed service name, pushed right by 45
    // spaces for forms and by 50 for questionnaires.
    QCOMPARE(run.jobs[0].lines().at(1).text, title);
    QVERIFY(hourglassWhilePrinting);
    QVERIFY(!platform::mousePointer().isHourglass());
}

void tst_PrintForms::aPrinterThatFailsIsReported()
{
    retype("Text3", "3");
    // The printer fails at the start of job 1 with this text, so no job is recorded. The text then
    // reaches the user in a Critical box with the program's title, and the pointer is restored.
    m_runs->prepareNext = [](RecordingPrinter &printer) { printer.failAtJobStart(1, "The printer is out of paper."); };
    QTest::mouseClick(m_window->findChild<QPushButton *>("SSCommand3"), Qt::LeftButton);

    QCOMPARE(m_runs->runs.size(), 1);
    QVERIFY(m_runs->runs[0]->jobs.isEmpty());
    QVERIFY(!platform::mousePointer().isHourglass());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes[0].text, QStringLiteral("The printer is out of paper."));
    QCOMPARE(m_dialogs->boxes[0].title, QStringLiteral("Pairwell"));
    QCOMPARE(m_dialogs->boxes[0].icon, MessageIcon::Critical);
}

void tst_PrintForms::manyCopiesCanBeCalledOff()
{
    // A count typed with zeros too many would print for hours with the
    // window frozen; the run shows its progress and stops on Cancel.
    retype("Text3", "100000000");
    // 0 ms shows the progress window at once instead of after a delay; it is set back to 400 once
    // the click returns.
    PrintProgressWindow::showAfterMs = 0;
    int copiesWhenCalledOff = 0;
    // A 0 ms timer keeps firing while the run processes events inside the click. It acts only once
    // the visible dialog named PrintProgress is the active modal widget.
    QTimer cancelWhenShown;
    cancelWhenShown.setInterval(0);
    connect(&cancelWhenShown, &QTimer::timeout, this, [&] {
        auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!progress || progress->objectName() != QLatin1String("PrintProgress") || !progress->isVisible())
            return;
        cancelWhenShown.stop();
        // The progress value when Cancel is pressed; the run may send one more job before it
        // notices, hence the +1 allowed below.
        copiesWhenCalledOff = progress->value();
        // The first push button found in the progress dialog is taken as its Cancel button.
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    });
    cancelWhenShown.start();
    QTest::mouseClick(m_window->findChild<QPushButton *>("SSCommand9"), Qt::LeftButton);
    PrintProgressWindow::showAfterMs = 400;

    // At least one copy went out before Cancel, so the run really was under way.
    QVERIFY(copiesWhenCalledOff >= 1);
    QCOMPARE(m_runs->runs.size(), 1);
    const qsizetype sent = m_runs->runs[0]->jobs.size();
    QVERIFY2(sent <= copiesWhenCalledOff + 1, qPrintable(QString::number(sent)));
    QVERIFY(!platform::mousePointer().isHourglass());
    // The progress dialog is closed again after the cancelled run.
    QVERIFY(!QApplication::activeModalWidget());
    // Not "have been sent": the box tells how many of the copies went out.
    QCOMPARE(m_dialogs->boxes.size(), 1);
    // With one copy sent the text reads "was"; with 0 or several it reads "were".
    QCOMPARE(m_dialogs->boxes[0].text,
             QStringLiteral("Printing cancelled. %1 of 100000000 member information forms %2 sent to the printer.")
                 .arg(sent)
                 .arg(sent == 1 ? "was" : "were"));
}

QTEST_MAIN(tst_PrintForms)
#include "tst_printforms.moc"

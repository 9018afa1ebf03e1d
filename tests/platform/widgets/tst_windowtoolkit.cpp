/*
 * Tests the window toolkit: WindowBuilder turning tables of control rows into Qt widgets,
 * ControlFactory kinds a program adds, ControlGeometry scaling, form centring, fixed dialogs and
 * the Qt dialogs' handling of user text, filters and prompts. Each row gives a control's name,
 * kind, container, place and size in twips, and caption; a container must come earlier in the
 * table than the controls it holds. main doubles as a child process: when fatal_case::requested
 * names a mistake, it runs makeMistake instead of the tests, so
 * mistakesEndTheProgramWithTheirNames can check that the child died and what it printed.
 */
#include "platform/Centring.h"
#include "platform/ControlGeometry.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/QtPlatform.h"
#include "platform/Twips.h"
#include "platform/WindowBuilder.h"
#include "platform/support/FatalCase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using platform::ControlFactory;
using platform::ControlKind;
using platform::ControlRow;
using platform::Placement;
using platform::twipsRect;
using platform::WindowBuilder;

namespace {

// Every generic kind, containers given both ways (nullptr and ""), a tab
// control with two pages and controls on a page.
const ControlRow GenericTable[] = {
    {"SSTab1", ControlKind::TabControl, nullptr, 0, 0, 6000, 4000, nullptr},
    {"SSTab1(0)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Match"},
    {"SSTab1(1)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Questionnaire"},
    {"Frame1", ControlKind::Frame, "SSTab1(0)", 120, 60, 4500, 2400, "Find matches for"},
    {"Label1(0)", ControlKind::Label, "Frame1", 120, 330, 1200, 255, "First Name:"},
    {"Text1(0)", ControlKind::TextBox, "Frame1", 1380, 300, 2400, 315, "Anna"},
    {"optAnswer(0)", ControlKind::Option, "Frame1", 240, 750, 1800, 315, "Answer 1"},
    {"lstMatches(0)", ControlKind::ListBox, "Frame1", 120, 1200, 1380, 900, nullptr},
    {"Text4", ControlKind::MultiLineText, "SSTab1(1)", 120, 300, 3000, 2000, "Question 1"},
    {"SSPanel1", ControlKind::Panel, "", 6120, 120, 1500, 1500, ""},
    {"Picture1", ControlKind::Picture, "SSPanel1", 120, 120, 960, 960, ""},
    {"chkGlobal", ControlKind::CheckBox, nullptr, 6120, 1800, 1095, 285, "Global"},
    {"cmdOK", ControlKind::Button, "", 6120, 2400, 945, 345, "OK"},
    {"Toolbar1", ControlKind::Toolbar, nullptr, 0, 4200, 7800, 420, nullptr},
};

// A program's own kinds.
constexpr ControlKind Spinner{"Spinner"};
constexpr ControlKind FittedLabel{"FittedLabel"};

// Built once, on first call, into a function-local static, so every WindowBuilder given it shares
// one factory. FittedLabel is registered with Placement::SizedToContent, so only the row's place
// is used and the size comes from the widget.
const ControlFactory &programControls()
{
    static const ControlFactory factory = [] {
        ControlFactory f;
        f.add(Spinner, [](const ControlRow &, QWidget *container) { return new QSpinBox(container); });
        f.add(
            FittedLabel,
            [](const ControlRow &row, QWidget *container) { return new QLabel(row.captionText(), container); },
            Placement::SizedToContent);
        return f;
    }();
    return factory;
}

// lblAge's 100 by 100 twips are smaller than its caption needs, which lets aProgramAddsItsOwnKinds
// tell a table size from a fitted one.
const ControlRow ProgramTable[] = {
    {"fraAge", ControlKind::Frame, nullptr, 120, 120, 3000, 1200, "Age"},
    {"SpinButton1", Spinner, "fraAge", 120, 300, 900, 315, nullptr},
    {"lblAge", FittedLabel, "fraAge", 1200, 330, 100, 100, "Minimum age of each match:"},
};

} // namespace

class tst_WindowToolkit : public QObject {
    Q_OBJECT
private slots:
    void genericKindsFromOneTable()
    {
        QWidget window;
        window.setObjectName("frmTest");
        WindowBuilder controls(&window);
        controls.addAll(GenericTable);

        // controls() holds one widget per row, tab pages included, in table order.
        QCOMPARE(controls.controls().size(), qsizetype(std::size(GenericTable)));
        for (qsizetype i = 0; i < controls.controls().size(); ++i)
            QCOMPARE(controls.controls()[i]->objectName(), GenericTable[i].objectName());

        // Containers: the client area for nullptr and "", otherwise the named control.
        for (const char *name : {"SSTab1", "SSPanel1", "chkGlobal", "cmdOK", "Toolbar1"})
            QCOMPARE(controls.control(name)->parentWidget(), &window);
        // control<T> returns the widget as T; a Frame row becomes a QGroupBox.
        QCOMPARE(controls.control("Text1(0)")->parentWidget(), controls.control<QGroupBox>("Frame1"));
        QCOMPARE(controls.control("Frame1")->parentWidget(), controls.control("SSTab1(0)"));
        // A Panel row becomes a QFrame and can contain other controls.
        QCOMPARE(controls.control("Picture1")->parentWidget(), controls.control<QFrame>("SSPanel1"));

        // Places in twips, relative to the container.
        QCOMPARE(controls.control("Frame1")->geometry(), twipsRect(120, 60, 4500, 2400));
        QCOMPARE(controls.control("Text1(0)")->geometry(), twipsRect(1380, 300, 2400, 315));
        QCOMPARE(controls.control("cmdOK")->geometry(), twipsRect(6120, 2400, 945, 345));

        // Tab pages are pages of their tab control, in table order, with the caption as tab text.
        auto *tabs = controls.control<QTabWidget>("SSTab1");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->widget(0), controls.control("SSTab1(0)"));
        QCOMPARE(tabs->tabText(1), QString("Questionnaire"));
        // Text4, whose container is SSTab1(1), ends up inside the second page.
        QVERIFY(tabs->widget(1)->isAncestorOf(controls.control("Text4")));

        // Captions.
        QCOMPARE(controls.control<QGroupBox>("Frame1")->title(), QString("Find matches for"));
        QCOMPARE(controls.control<QLabel>("Label1(0)")->text(), QString("First Name:"));
        QCOMPARE(controls.control<QLineEdit>("Text1(0)")->text(), QString("Anna"));
        QCOMPARE(controls.control<QRadioButton>("optAnswer(0)")->text(), QString("Answer 1"));
        QCOMPARE(controls.control<QPlainTextEdit>("Text4")->toPlainText(), QString("Question 1"));
        QCOMPARE(controls.control<QCheckBox>("chkGlobal")->text(), QString("Global"));
        QCOMPARE(controls.control<QPushButton>("cmdOK")->text(), QString("OK"));
        QCOMPARE(controls.control<QFrame>("SSPanel1")->frameShadow(), QFrame::Raised);
        QVERIFY(controls.control<QListWidget>("lstMatches(0)"));
        QVERIFY(controls.control<QToolBar>("Toolbar1"));
        // A Picture row becomes a QLabel; its empty caption leaves the text empty.
        QVERIFY(controls.control<QLabel>("Picture1")->text().isEmpty());

        // A look-up may ask for any base class of the control.
        QCOMPARE(controls.control<QAbstractButton>("cmdOK"), controls.control<QPushButton>("cmdOK"));
        // contains answers for unknown names without ending the program, unlike control(), which
        // the "unknown name" mistake shows ends it.
        QVERIFY(controls.contains("Text4"));
        QVERIFY(!controls.contains("Text5"));
    }

    void aProgramAddsItsOwnKinds()
    {
        QWidget window;
        // The second argument replaces the generic factory with the program's.
        WindowBuilder controls(&window, programControls());
        controls.addAll(ProgramTable);
        QCOMPARE(controls.control<QSpinBox>("SpinButton1")->geometry(), twipsRect(120, 300, 900, 315));
        // Sized to its content: the place from the table, the size from the caption.
        auto *label = controls.control<QLabel>("lblAge");
        // A zero-sized twipsRect gives just the pixel top-left of the row's 1200, 330 twips.
        QCOMPARE(label->pos(), twipsRect(1200, 330, 0, 0).topLeft());
        QCOMPARE(label->size(), label->sizeHint());
        // Wider than the row's 100 twips, so the row's size was ignored in favour of the caption.
        QVERIFY(label->width() > platform::twipsToPixels(100));
        // The generic kinds stay, and the generic factory does not learn the program's.
        QVERIFY(programControls().makes(ControlKind::Frame));
        // Adding kinds to the program's factory leaves the generic one unchanged.
        QVERIFY(!ControlFactory::generic().makes(Spinner));
    }

    void mistakesEndTheProgramWithTheirNames_data()
    {
        QTest::addColumn<QString>("mistake");
        QTest::addColumn<QStringList>("said");
        // Each row pairs a mistake with words its output must contain: the window, the quoted
        // control name and the types or reason involved.
        QTest::newRow("unknown name") << "unknown name" << QStringList{"frmTest", "\"cmdCancel\"", "QPushButton"};
        QTest::newRow("wrong type") << "wrong type" << QStringList{"\"cmdOK\"", "QPushButton", "QLineEdit"};
        QTest::newRow("unknown kind") << "unknown kind" << QStringList{"Spinner", "\"SpinButton1\""};
        QTest::newRow("container later") << "container later" << QStringList{"\"Frame9\"", "\"Text1(0)\""};
        QTest::newRow("name twice") << "name twice" << QStringList{"\"cmdOK\"", "twice"};
        QTest::newRow("page outside tabs") << "page outside tabs" << QStringList{"\"Page1\"", "no tab control"};
    }
    void mistakesEndTheProgramWithTheirNames()
    {
        QFETCH(QString, mistake);
        QFETCH(QStringList, said);
        // The outcome must show the program died, and its output must contain each expected word;
        // on failure the output is printed.
        const fatal_case::Outcome outcome = fatal_case::run(mistake);
        QVERIFY2(outcome.died, qPrintable(outcome.output));
        for (const QString &part : said)
            QVERIFY2(outcome.output.contains(part), qPrintable(part + " not in: " + outcome.output));
    }

    void geometryScalesFromTheRecord()
    {
        QWidget window;
        window.resize(400, 200);
        QFont font = window.font();
        font.setPointSizeF(10);
        // A 10-point window font gives the controls a known font size to record.
        window.setFont(font);
        WindowBuilder controls(&window);
        controls.addAll(GenericTable);
        QList<QObject *> members;
        for (QWidget *control : controls.controls())
            members << control;
        QWidget *docked = controls.control("Toolbar1");
        platform::ControlGeometry geometry;
        // InitResize records each member's place and font against the 400 by 200 design size and
        // sets every member, the docked toolbar included, to the named family; members in the last
        // list are recorded but not moved.
        geometry.InitResize(members, window.size(), QStringLiteral("DejaVu Sans"), {docked});
        QVERIFY(geometry.isRecorded());
        QCOMPARE(geometry.count(), members.size());
        QWidget *button = controls.control("cmdOK");
        const QRect design = button->geometry();
        const double designFont = button->font().pointSizeF();
        QCOMPARE(button->font().family(), QString("DejaVu Sans"));
        QCOMPARE(docked->font().family(), QString("DejaVu Sans"));
        const QRect dockedPlace = docked->geometry();

        // Twice as wide and half as high: each record's left and width scale by 2.0, its top and
        // height by 0.5, and twipsToPixels turns them back into pixels, so the record holds twips.
        geometry.ActiveResize(QSize(800, 100));
        const platform::GeometryRecord &r = geometry.record(geometry.indexOf(button));
        QCOMPARE(button->geometry(),
                 QRect(platform::twipsToPixels(r.Left * 2.0), platform::twipsToPixels(r.Top * 0.5),
                       platform::twipsToPixels(r.Width * 2.0), platform::twipsToPixels(r.Height * 0.5)));
        // Fonts follow the height, never below 8 points; docked members keep their place.
        QCOMPARE(button->font().pointSizeF(), std::max(r.FontSize * 0.5, 8.0));
        QCOMPARE(docked->geometry(), dockedPlace);

        // Back at the design size the button regains its exact design place and font, since each
        // resize starts from the record, not from the current geometry.
        geometry.ActiveResize(QSize(400, 200));
        QCOMPARE(button->geometry(), design);
        QCOMPARE(button->font().pointSizeF(), designFont);
    }

    void centringUsesWholeTwipHalves_data()
    {
        QTest::addColumn<int>("above");
        QTest::newRow("the middle") << 0;
        QTest::newRow("150 twips above it") << 150;
    }
    void centringUsesWholeTwipHalves()
    {
        QFETCH(int, above);
        QWidget big;
        big.resize(4000, 3000);
        big.show();
        QVERIFY(QTest::qWaitForWindowExposed(&big));
        platform::CenterForm(&big, above);
        const QRect screen = big.screen()->geometry();
        // The expected place in twips, halved in whole numbers: with a 1920-pixel screen and a
        // 4000-pixel frame, left is (28800 - 60000) / 2 = -15600.
        const int left = (screen.width() * 15 - big.frameGeometry().width() * 15) / 2;
        const int top = (screen.height() * 15 - big.frameGeometry().height() * 15) / 2 - above;
        // Larger than the screen: a negative place.
        QVERIFY(big.pos().x() < 0);
        // The place is relative to the screen's top-left corner, and a positive `above` raises the
        // window by that many twips.
        QCOMPARE(big.pos(), screen.topLeft() + QPoint(platform::twipsToPixels(left), platform::twipsToPixels(top)));
    }

    // A caption or a message may hold anything a user typed into a file;
    // "<b>Nm</b>" must read as it is written, tags included.
    void userTextIsNeverMarkup()
    {
        const QString markup = QStringLiteral("<b>Nm</b>");
        QWidget window;
        WindowBuilder controls(&window);
        controls.add({"Label1", ControlKind::Label, nullptr, 0, 0, 1000, 255, "<b>Nm</b>"});
        controls.add({"Picture1", ControlKind::Picture, nullptr, 0, 300, 1000, 255, nullptr});
        for (const char *name : {"Label1", "Picture1"}) {
            auto *label = controls.control<QLabel>(name);
            label->setText(markup);
            // Labels and pictures are set to plain text when built, and text set later still shows
            // its tags.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }

        platform::installQtPlatform();
        QStringList shown;
        // Runs inside whichever modal dialog is open, notes the dialog's class when one of its
        // labels shows the markup as plain text, then closes it with Escape.
        auto readAndClose = [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text() == markup && label->textFormat() == Qt::PlainText)
                    shown << box->metaObject()->className();
            }
            QTest::keyClick(box, Qt::Key_Escape);
        };
        // A zero-delay timer set before each call fires once that call's modal loop is running.
        QTimer::singleShot(0, readAndClose);
        platform::dialogs().messageBox(markup, QStringLiteral("Delete Record"), platform::MessageIcon::Question,
                                       platform::MessageButtons::YesNo);
        QTimer::singleShot(0, readAndClose);
        // Escape cancels the input box, so it returns no value.
        QVERIFY(!platform::dialogs().inputBox(markup, QStringLiteral("Rename"), QStringLiteral("x")).has_value());
        // One entry per dialog, in the order they were opened, shows both kept the markup as text.
        QCOMPARE(shown, QStringList({"QMessageBox", "QInputDialog"}));
    }

    // The file dialog opens on the filter asked for; carriage returns at the
    // start of a prompt show as line breaks, as in the system's input box.
    void qtDialogsFilterAndPromptLines()
    {
        platform::installQtPlatform();
        QString filter;
        QString prompt;
        bool titleFits = false;
        auto readAndClose = [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (auto *files = qobject_cast<QFileDialog *>(box))
                filter = files->selectedNameFilter();
            if (auto *input = qobject_cast<QInputDialog *>(box)) {
                prompt = input->labelText();
                QFont titleFont = input->font();
                titleFont.setBold(true);
                // The dialog must be wider than its title measured in bold, a wide estimate of how
                // the title bar draws it.
                titleFits = input->width() > QFontMetrics(titleFont).horizontalAdvance(input->windowTitle());
            }
            QTest::keyClick(box, Qt::Key_Escape);
        };
        platform::OpenFileRequest request;
        request.title = QStringLiteral("Associate file with Excel");
        request.filter = QStringLiteral(
            "Microsoft Word (*.doc)|*.doc|Microsoft Excel (*.xls)|*.xls|All files (*.*)|*.*");
        // filterIndex counts pairs from 1: Word is 1, Excel 2, All files 3, so the dialog opens on
        // Excel.
        request.filterIndex = 2;
        QTimer::singleShot(0, readAndClose);
        QCOMPARE(platform::dialogs().openFileName(request), QString());
        QCOMPARE(filter, QString("Microsoft Excel (*.xls)"));

        QTimer::singleShot(0, readAndClose);
        platform::dialogs().inputBox(QStringLiteral("\r\r\rEnter a title?"), QStringLiteral("Rename Title"), QString());
        // Each leading carriage return becomes a newline.
        QCOMPARE(prompt, QString("\n\n\nEnter a title?"));

        // A long title is not cut to "Associ... VIEWER" by the title bar.
        QTimer::singleShot(0, readAndClose);
        platform::dialogs().inputBox(QStringLiteral("Enter a title"),
                                     QStringLiteral("Associate a file with MICROSOFT WORD DOCUMENT VIEWER"), QString());
        QVERIFY(titleFits);
    }

    void fixedDialogSetUp()
    {
        QDialog dialog;
        // The size is given in twips and turned into pixels, and minimum equals maximum, so the
        // dialog cannot be resized.
        platform::setUpFixedDialog(&dialog, "frmSearch", "Search", 4515, 1410);
        QCOMPARE(dialog.objectName(), QString("frmSearch"));
        QCOMPARE(dialog.windowTitle(), QString("Search"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.minimumSize(), QSize(platform::twipsToPixels(4515), platform::twipsToPixels(1410)));
        QCOMPARE(dialog.maximumSize(), dialog.minimumSize());
        QCOMPARE(dialog.font().pointSizeF(), 8.25);
    }
};

namespace {

// The child's side of mistakesEndTheProgramWithTheirNames: each mistake
// must end the program before the end of this function.
int makeMistake(const QString &mistake)
{
    QWidget window;
    window.setObjectName("frmTest");
    WindowBuilder controls(&window);
    const ControlRow frame{"Frame1", ControlKind::Frame, nullptr, 0, 0, 1000, 1000, "Frame"};
    const ControlRow button{"cmdOK", ControlKind::Button, nullptr, 0, 0, 100, 100, "OK"};
    // Frame1 and cmdOK exist first so the mistakes can name a real control, a real non-tab
    // container or a duplicate.
    controls.add(frame);
    controls.add(button);
    if (mistake == "unknown name")
        controls.control<QPushButton>("cmdCancel");
    else if (mistake == "wrong type")
        controls.control<QLineEdit>("cmdOK");
    else if (mistake == "unknown kind")
        controls.add({"SpinButton1", Spinner, nullptr, 0, 0, 100, 100, nullptr});
    else if (mistake == "container later")
        controls.add({"Text1(0)", ControlKind::TextBox, "Frame9", 0, 0, 100, 100, nullptr});
    else if (mistake == "name twice")
        controls.add(button);
    else if (mistake == "page outside tabs")
        controls.add({"Page1", ControlKind::TabPage, "Frame1", 0, 0, 0, 0, "Page"});
    // Reached only when the mistake did not end the program, which the parent test then reports as
    // a failure.
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A non-empty mistake means this process runs one mistake instead of the test class.
    const QString mistake = fatal_case::requested(argc, argv);
    if (!mistake.isEmpty())
        return makeMistake(mistake);
    tst_WindowToolkit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowtoolkit.moc"

/*
 * The print window: the user picks labels, the listing or the screen format, and which contacts to
 * print. The constructor builds the controls from a table, greys the window and wires the buttons.
 * The scope options follow the format: all contacts or the selection for labels and the listing,
 * and only the contact on screen for the screen format. Print runs the chosen printout under an
 * hourglass and shows any problem it reports. It then closes the window as accepted, whatever the
 * outcome.
 */
#include "corvana/printwindow/frmPrint.h"

#include "corvana/controls/CorvanaControls.h"
#include "corvana/print/Labels.h"
#include "corvana/print/ScreenFormat.h"
#include "corvana/print/Tabular.h"
#include "corvana/records/NameListModel.h"
#include "corvana/session/ProblemBoxes.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/MousePointer.h"
#include "platform/printing/PrintProgressWindow.h"
#include "platform/printing/PrintRuns.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QColor FormBackground(192, 192, 192);
const QColor DisabledText(112, 112, 112);
} // namespace

frmPrint::frmPrint(PrintRequest request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_request(std::move(request))
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmPrint"), QStringLiteral("Print"), DesignWidth, DesignHeight);
    // The main window's font, so that the captions fit their design widths.
    QFont designFont(QStringLiteral("Arial"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FormBackground);
    // The style's greyed-out text would vanish on the grey face: the
    // unavailable scopes are shown in a darker grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        colours.setColor(QPalette::Disabled, role, DisabledText);
    setPalette(colours);
    setAutoFillBackground(true);
    // The controls must exist before the lookups below fetch them by name.
    m_controls.addAll(controlTable());

    cmdPrint = m_controls.control<QPushButton>(QStringLiteral("cmdPrint"));
    OptCurrent = m_controls.control<QRadioButton>(QStringLiteral("OptCurrent"));
    OptSelected = m_controls.control<QRadioButton>(QStringLiteral("OptSelected"));
    OptAll = m_controls.control<QRadioButton>(QStringLiteral("OptAll"));
    OptLabels = m_controls.control<QRadioButton>(QStringLiteral("OptLabels"));
    optTabular = m_controls.control<QRadioButton>(QStringLiteral("optTabular"));
    OptScreen = m_controls.control<QRadioButton>(QStringLiteral("OptScreen"));

    auto *picture = m_controls.control<QLabel>(QStringLiteral("Picture1"));
    // A request without an icon shows the theme's printer icon, drawn at 32 by 32 pixels.
    const QIcon printer = m_request.icon.isNull() ? QIcon::fromTheme(QStringLiteral("document-print")) : m_request.icon;
    picture->setPixmap(printer.pixmap(QSize(32, 32)));
    picture->setAlignment(Qt::AlignCenter);

    // The design's choices; loading replaces the scope at once.
    OptCurrent->setEnabled(false);
    OptSelected->setChecked(true);
    OptLabels->setChecked(true);

    // As the default button, Print is what Enter presses in this window.
    cmdPrint->setDefault(true);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    // Esc and the close box reach QDialog::reject as well, which is all
    // Cancel does.
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(OptLabels, &QRadioButton::clicked, this, &frmPrint::OptLabels_Click);
    connect(optTabular, &QRadioButton::clicked, this, &frmPrint::optTabular_Click);
    connect(OptScreen, &QRadioButton::clicked, this, &frmPrint::OptScreen_Click);

    // Centring and the first scope choice wait until every control exists and is wired.
    Form_Load();
}

frmPrint::~frmPrint() = default;

void frmPrint::Form_Load()
{
    platform::CenterForm(this);
    AdjustSelection();
}

// Resets the scope to All, then checks Selected once a second selected entry is found, and stops
// counting there. Example: one selected entry leaves All checked; two or more check Selected.
// Without a name list, All stays. Selected and All are enabled again, undoing what choosing the
// screen format did.
void frmPrint::AdjustSelection()
{
    OptCurrent->setEnabled(false);
    OptSelected->setEnabled(true);
    OptAll->setEnabled(true);
    OptAll->setChecked(true);
    if (!m_request.names)
        return;
    const NameList &names = *m_request.names;
    int selected = 0;
    for (int j = 0; j < names.count(); ++j) {
        if (names.isSelected(j) && ++selected == 2) {
            OptSelected->setChecked(true);
            break;
        }
    }
}

void frmPrint::OptLabels_Click()
{
    AdjustSelection();
}

void frmPrint::optTabular_Click()
{
    AdjustSelection();
}

void frmPrint::OptScreen_Click()
{
    // The screen format prints the contact on screen, and nothing else.
    OptCurrent->setEnabled(true);
    OptCurrent->setChecked(true);
    OptSelected->setEnabled(false);
    OptAll->setEnabled(false);
}

void frmPrint::cmdPrint_Click()
{
    {
        const platform::HourglassScope hourglass;
        // Print stays disabled from here on, so a second press cannot start another run before the
        // window closes.
        cmdPrint->setEnabled(false);
        // Labels need Selected or All; the other formats go by their own option alone. If none
        // matches, nothing prints but the window still closes.
        if ((OptSelected->isChecked() || OptAll->isChecked()) && OptLabels->isChecked())
            Labels();
        else if (OptScreen->isChecked())
            ScreenFormat();
        else if (optTabular->isChecked())
            Tabular();
    }
    // The hourglass ended with the block above, so the pointer is restored before the window
    // closes.
    accept();
}

PrintScope frmPrint::scope() const
{
    // Dereferences both pointers. Labels and Tabular return early when either is null, and
    // ScreenFormat never calls this.
    return {*m_request.rolodex, *m_request.names, OptSelected->isChecked(), m_request.fontName};
}

std::unique_ptr<platform::Printer> frmPrint::startRun()
{
    return platform::printRuns().startRun(CorvanaPrintRunSettings());
}

QString frmPrint::askForTitle()
{
    // The user answers with the arrow, and waits again for the listing.
    platform::mousePointer().setDefault();
    // The line breaks put the words just above the input line.
    const QString title = platform::dialogs()
                              .inputBox(QStringLiteral("\r\r\r\r\r\rReport title:"), QStringLiteral("Title"),
                                        RememberedReportTitle())
                              .value_or(QString());
    // A cancelled prompt gives an empty title, which is still stored and printed; the heading then
    // starts at x 9000.
    SettingsProblems problems;
    RememberReportTitle(title, problems);
    showProblems(problems);
    // The hourglass comes back for the printing that follows.
    platform::mousePointer().setHourglass();
    return title;
}

void frmPrint::Labels()
{
    if (!m_request.rolodex || !m_request.names)
        return;
    // The run starts before LabelPrintout prints into it and ends it.
    const std::unique_ptr<platform::Printer> printer = startRun();
    PrintProgressWindow progress(this, QStringLiteral("Printing labels..."));
    if (const std::optional<PrintProblem> problem = LabelPrintout(*printer, scope(), progress.hook()).Labels())
        showProblem(*problem);
}

void frmPrint::Tabular()
{
    if (!m_request.rolodex || !m_request.names)
        return;
    const std::unique_ptr<platform::Printer> printer = startRun();
    PrintProgressWindow progress(this, QStringLiteral("Printing the listing..."));
    // The title is asked after the run and the progress window exist, and it is stored before
    // printing starts.
    const QString title = askForTitle();
    if (const std::optional<PrintProblem> problem =
            TabularPrintout(*printer, scope(), m_request.headings, title, progress.hook()).Tabular())
        showProblem(*problem);
}

void frmPrint::ScreenFormat()
{
    // The screen format prints one page from the request's own copy of the screen, so there are no
    // pointers to check and no progress window.
    const std::unique_ptr<platform::Printer> printer = startRun();
    if (const std::optional<PrintProblem> problem = ScreenFormatPrintout(*printer, m_request.screen).ScreenFormat())
        showProblem(*problem);
}

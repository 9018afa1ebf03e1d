/*
 * The main Pairwell window: a tab control with four pages (Match, Add Member,
 * Delete/Update/Search, Questionnaire) built from the control table below, plus an Exit action and
 * a Help menu. New members are typed into Text1 boxes and answered question by question,
 * validated, then written through m_store. Existing members are browsed and edited through Data1,
 * whose columns are bound to the edit tab's boxes. Data2 shows only the member to match, chosen by
 * last-name search. The answers live in m_enteredAnswers, indexed by question number, and the
 * question shown is read back from the question frame's title, so setQuestion must run before
 * anything asks CurrentQuestion.
 */
#include "pairwell/members/frmPatientInfo.h"

#include "pairwell/members/MemberValidation.h"
#include "pairwell/members/MemberValues.h"
#include "pairwell/members/frmAbout.h"
#include "pairwell/questionnaire/Questionnaire.h"
#include "pairwell/widgets/ControlTable.h"
#include "pairwell/widgets/DataControl.h"
#include "pairwell/widgets/DatabaseMessage.h"
#include "pairwell/widgets/QuoteFilter.h"
#include "pairwell/widgets/SpinButton.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

const QString Title = QStringLiteral("Pairwell");
// Caption of the messages SaveChanges shows when an edited member cannot be saved; every other
// message here uses Title.
const QString EditTitle = QStringLiteral("Changes not saved");

// The client area in twips; buildControls fixes the central widget to this size in pixels, and the
// tab control fills it.
constexpr int ClientWidth = 9400;
constexpr int ClientHeight = 6000;

// The window's controls, tab by tab, in twips.
const QList<ControlSpec> patientInfoControls = {
    {"SSTab1", ControlKind::TabControl, "", 0, 0, ClientWidth, ClientHeight, ""},
    {"SSTab1(0)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Match"},
    {"SSTab1(1)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Add Member"},
    {"SSTab1(2)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Delete, Update, Search"},
    {"SSTab1(3)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "Questionnaire"},

    // Tab "Match": the member to match, chosen with Data2 or the search.
    {"SSFrame1(4)", ControlKind::Frame, "SSTab1(0)", 120, 60, 6720, 5220, "Find matches for"},
    {"Label1(20)", ControlKind::Label, "SSFrame1(4)", 120, 330, 1200, 255, "First Name:"},
    {"txtFirstName", ControlKind::TextBox, "SSFrame1(4)", 1380, 300, 2400, 315, ""},
    {"Label1(21)", ControlKind::Label, "SSFrame1(4)", 120, 720, 1200, 255, "Last Name:"},
    {"txtLastName", ControlKind::TextBox, "SSFrame1(4)", 1380, 690, 2400, 315, ""},
    {"Label1(22)", ControlKind::Label, "SSFrame1(4)", 120, 1110, 1200, 255, "Home Phone:"},
    {"txtPhone", ControlKind::TextBox, "SSFrame1(4)", 1380, 1080, 2400, 315, ""},
    {"Data2", ControlKind::DataView, "SSFrame1(4)", 120, 1560, 3660, 390, "          Select Member"},
    {"cmdMatchSearch", ControlKind::Button, "SSFrame1(4)", 3960, 1560, 1200, 390, "Search"},
    {"cmdMatchNext", ControlKind::Button, "SSFrame1(4)", 5280, 1560, 1200, 390, "Next"},
    {"Label1(23)", ControlKind::Label, "SSFrame1(4)", 120, 2100, 1380, 255, "First Name"},
    {"Label1(24)", ControlKind::Label, "SSFrame1(4)", 1560, 2100, 1380, 255, "Last Name"},
    {"Label1(25)", ControlKind::Label, "SSFrame1(4)", 3000, 2100, 1380, 255, "Home Phone"},
    {"Label1(26)", ControlKind::Label, "SSFrame1(4)", 4440, 2100, 2160, 255, "# of Matching Answers"},
    {"lstMatches(0)", ControlKind::ListBox, "SSFrame1(4)", 120, 2400, 1380, 2700, ""},
    {"lstMatches(1)", ControlKind::ListBox, "SSFrame1(4)", 1560, 2400, 1380, 2700, ""},
    {"lstMatches(2)", ControlKind::ListBox, "SSFrame1(4)", 3000, 2400, 1380, 2700, ""},
    {"lstMatches(3)", ControlKind::ListBox, "SSFrame1(4)", 4440, 2400, 2100, 2700, ""},
    {"SSFrame1(5)", ControlKind::Frame, "SSTab1(0)", 6960, 60, 2280, 1440, "Send results"},
    {"optMatchUp(0)", ControlKind::Option, "SSFrame1(5)", 240, 300, 1800, 315, "To Screen"},
    {"optMatchUp(1)", ControlKind::Option, "SSFrame1(5)", 240, 660, 1800, 315, "To File"},
    {"optMatchUp(2)", ControlKind::Option, "SSFrame1(5)", 240, 1020, 1800, 315, "To Printer"},
    {"cmdMatch", ControlKind::Button, "SSTab1(0)", 6960, 1680, 2280, 600, "Find Matches"},

    // Tab "Add Member": a new member's details and the questionnaire answers.
    {"SSFrame1(0)", ControlKind::Frame, "SSTab1(1)", 120, 60, 4500, 3960, "Basic Information"},
    {"Label1(0)", ControlKind::Label, "SSFrame1(0)", 120, 330, 1440, 255, "First Name:"},
    {"Text1(0)", ControlKind::TextBox, "SSFrame1(0)", 1560, 300, 2760, 315, ""},
    {"Label1(1)", ControlKind::Label, "SSFrame1(0)", 120, 690, 1440, 255, "Last Name:"},
    {"Text1(1)", ControlKind::TextBox, "SSFrame1(0)", 1560, 660, 2760, 315, ""},
    {"Label1(2)", ControlKind::Label, "SSFrame1(0)", 120, 1050, 1440, 255, "Home Address:"},
    {"Text1(3)", ControlKind::TextBox, "SSFrame1(0)", 1560, 1020, 2760, 315, ""},
    {"Text1(4)", ControlKind::TextBox, "SSFrame1(0)", 1560, 1380, 2760, 315, ""},
    {"Label1(3)", ControlKind::Label, "SSFrame1(0)", 120, 1770, 1440, 255, "Home Phone:"},
    {"Text1(2)", ControlKind::TextBox, "SSFrame1(0)", 1560, 1740, 2760, 315, ""},
    {"Label1(4)", ControlKind::Label, "SSFrame1(0)", 120, 2130, 1440, 255, "Work Address:"},
    {"Text1(8)", ControlKind::TextBox, "SSFrame1(0)", 1560, 2100, 2760, 315, ""},
    {"Text1(9)", ControlKind::TextBox, "SSFrame1(0)", 1560, 2460, 2760, 315, ""},
    {"Text1(10)", ControlKind::TextBox, "SSFrame1(0)", 1560, 2820, 2760, 315, ""},
    {"Label1(5)", ControlKind::Label, "SSFrame1(0)", 120, 3210, 1440, 255, "Work Phone:"},
    {"Text1(11)", ControlKind::TextBox, "SSFrame1(0)", 1560, 3180, 2760, 315, ""},
    {"Label1(6)", ControlKind::Label, "SSFrame1(0)", 120, 3570, 1440, 255, "Age:"},
    {"Text1(6)", ControlKind::TextBox, "SSFrame1(0)", 1560, 3540, 900, 315, ""},
    {"Label1(7)", ControlKind::Label, "SSFrame1(0)", 2640, 3570, 600, 255, "Sex:"},
    {"Text1(13)", ControlKind::TextBox, "SSFrame1(0)", 3240, 3540, 600, 315, ""},
    {"SSFrame1(1)", ControlKind::Frame, "SSTab1(1)", 120, 4080, 4500, 1200, "Select Desired Age Range for Matches"},
    {"Label1(8)", ControlKind::Label, "SSFrame1(1)", 120, 330, 2760, 255, "Minimum age of each match:"},
    {"Text1(16)", ControlKind::TextBox, "SSFrame1(1)", 3000, 300, 900, 315, ""},
    {"SpinButton4", ControlKind::SpinButton, "SSFrame1(1)", 3900, 300, 240, 315, ""},
    {"Label1(9)", ControlKind::Label, "SSFrame1(1)", 120, 750, 2760, 255, "Maximum age of each match:"},
    {"Text1(15)", ControlKind::TextBox, "SSFrame1(1)", 3000, 720, 900, 315, ""},
    {"SpinButton5", ControlKind::SpinButton, "SSFrame1(1)", 3900, 720, 240, 315, ""},
    {"fmeQuestion", ControlKind::Frame, "SSTab1(1)", 4740, 60, 4500, 2520, "Question 1"},
    {"optAnswer(0)", ControlKind::Option, "fmeQuestion", 240, 330, 3960, 315, "Answer 1"},
    {"optAnswer(1)", ControlKind::Option, "fmeQuestion", 240, 750, 3960, 315, "Answer 2"},
    {"optAnswer(2)", ControlKind::Option, "fmeQuestion", 240, 1170, 3960, 315, "Answer 3"},
    {"optAnswer(3)", ControlKind::Option, "fmeQuestion", 240, 1590, 3960, 315, "Answer 4"},
    {"optAnswer(4)", ControlKind::Option, "fmeQuestion", 240, 2010, 3960, 315, "Answer 5"},
    {"cmdPreviousQuestion", ControlKind::Button, "SSTab1(1)", 4740, 2700, 2190, 435, "Previous Question"},
    {"cmdNextQuestion", ControlKind::Button, "SSTab1(1)", 7050, 2700, 2190, 435, "Next Question"},
    {"cmdSaveAll", ControlKind::Button, "SSTab1(1)", 4740, 3600, 4500, 480, "Save All Info"},
    {"cmdClearAll", ControlKind::Button, "SSTab1(1)", 4740, 4200, 4500, 480, "Clear All Boxes"},

    // Tab "Delete, Update, Search": the member shown by Data1.
    {"SSFrame1(2)", ControlKind::Frame, "SSTab1(2)", 120, 60, 4500, 3960, "Basic Information"},
    {"Label1(10)", ControlKind::Label, "SSFrame1(2)", 120, 330, 1440, 255, "First Name:"},
    {"Text1(29)", ControlKind::TextBox, "SSFrame1(2)", 1560, 300, 2760, 315, ""},
    {"Label1(11)", ControlKind::Label, "SSFrame1(2)", 120, 690, 1440, 255, "Last Name:"},
    {"Text1(28)", ControlKind::TextBox, "SSFrame1(2)", 1560, 660, 2760, 315, ""},
    {"Label1(12)", ControlKind::Label, "SSFrame1(2)", 120, 1050, 1440, 255, "Home Address:"},
    {"Text1(26)", ControlKind::TextBox, "SSFrame1(2)", 1560, 1020, 2760, 315, ""},
    {"Text1(25)", ControlKind::TextBox, "SSFrame1(2)", 1560, 1380, 2760, 315, ""},
    {"Label1(13)", ControlKind::Label, "SSFrame1(2)", 120, 1770, 1440, 255, "Home Phone:"},
    {"Text1(27)", ControlKind::TextBox, "SSFrame1(2)", 1560, 1740, 2760, 315, ""},
    {"Label1(14)", ControlKind::Label, "SSFrame1(2)", 120, 2130, 1440, 255, "Work Address:"},
    {"Text1(22)", ControlKind::TextBox, "SSFrame1(2)", 1560, 2100, 2760, 315, ""},
    {"Text1(21)", ControlKind::TextBox, "SSFrame1(2)", 1560, 2460, 2760, 315, ""},
    {"Text1(20)", ControlKind::TextBox, "SSFrame1(2)", 1560, 2820, 2760, 315, ""},
    {"Label1(15)", ControlKind::Label, "SSFrame1(2)", 120, 3210, 1440, 255, "Work Phone:"},
    {"Text1(19)", ControlKind::TextBox, "SSFrame1(2)", 1560, 3180, 2760, 315, ""},
    {"Label1(16)", ControlKind::Label, "SSFrame1(2)", 120, 3570, 1440, 255, "Age:"},
    {"Text1(17)", ControlKind::TextBox, "SSFrame1(2)", 1560, 3540, 900, 315, ""},
    {"Label1(17)", ControlKind::Label, "SSFrame1(2)", 2640, 3570, 600, 255, "Sex:"},
    {"Text1(14)", ControlKind::TextBox, "SSFrame1(2)", 3240, 3540, 600, 315, ""},
    {"SSFrame1(3)", ControlKind::Frame, "SSTab1(2)", 120, 4080, 4500, 1200, "Select Desired Age Range for Matches"},
    {"Label1(18)", ControlKind::Label, "SSFrame1(3)", 120, 330, 2760, 255, "Minimum age of each match:"},
    {"Text1(30)", ControlKind::TextBox, "SSFrame1(3)", 3000, 300, 900, 315, ""},
    {"SpinButton2", ControlKind::SpinButton, "SSFrame1(3)", 3900, 300, 240, 315, ""},
    {"Label1(19)", ControlKind::Label, "SSFrame1(3)", 120, 750, 2760, 255, "Maximum age of each match:"},
    {"Text1(31)", ControlKind::TextBox, "SSFrame1(3)", 3000, 720, 900, 315, ""},
    {"SpinButton3", ControlKind::SpinButton, "SSFrame1(3)", 3900, 720, 240, 315, ""},
    {"Data1", ControlKind::DataView, "SSTab1(2)", 4740, 180, 4500, 390, "Use arrows to scroll through names"},
    {"cmdSaveChanges", ControlKind::Button, "SSTab1(2)", 4740, 1080, 4500, 480, "Save Now"},
    {"cmdDelete", ControlKind::Button, "SSTab1(2)", 4740, 1680, 4500, 480, "Delete"},
    {"cmdSearch", ControlKind::Button, "SSTab1(2)", 4740, 2280, 4500, 480, "Search"},

    // Tab "Questionnaire": the questionnaire to read on screen.
    {"SSFrame1(6)", ControlKind::Frame, "SSTab1(3)", 120, 60, 9120, 5160, "Questionnaire Viewer"},
    {"Text4", ControlKind::MultiLineText, "SSFrame1(6)", 120, 300, 8880, 4740, ""},
};

// Text1 boxes of each tab, bound to their columns on the edit tab.
const QList<int> addMemberBoxes = {0, 1, 2, 3, 4, 6, 8, 9, 10, 11, 13, 15, 16};
// Column name and Text1 index for each box Data1 shows and writes back; these indexes (14 to 31)
// belong to the edit tab, apart from the Add Member boxes listed above, so the two tabs never
// share a box.
const QList<QPair<const char *, int>> editBindings = {
    {"FirstName", 29},    {"LastName", 28},     {"HomePhone", 27},    {"HomeAddress1", 26},
    {"HomeAddress2", 25}, {"WorkAddress1", 22}, {"WorkAddress2", 21}, {"WorkAddress3", 20},
    {"WorkPhone", 19},    {"Age", 17},          {"Sex", 14},          {"AgeMin", 30},
    {"AgeMax", 31}};

// The object name a Text1 box has in m_controls, e.g. 6 gives "Text1(6)".
QString text1Name(int index)
{
    return QStringLiteral("Text1(%1)").arg(index);
}

} // namespace

// Builds the window in a fixed order: menus, then the controls, then their signals, and only then
// Form_Load, which needs the views created and bound before it points them at the database.
frmPatientInfo::frmPatientInfo(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPatientInfo"));
    setWindowTitle(QStringLiteral("Pairwell 1.0"));
    // One slot per question plus an unused slot 0, so answers are indexed by question number: N
    // questions give N + 1 entries, and saving passes mid(1) to drop slot 0.
    for (int n = 0; n <= QuestionCount; ++n)
        m_enteredAnswers.append(QString());
    buildMenus();
    buildControls();
    connectControls();
    Form_Load();
}

void frmPatientInfo::buildMenus()
{
    // Exit sits directly on the menu bar as an action; Help is a real menu holding Contents and
    // About, split by a separator.
    auto *exitAction = menuBar()->addAction(QStringLiteral("&Exit"));
    exitAction->setObjectName(QStringLiteral("mnuExit"));
    connect(exitAction, &QAction::triggered, this, &frmPatientInfo::mnuExit_Click);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    QAction *contents = help->addAction(QStringLiteral("Contents"));
    contents->setObjectName(QStringLiteral("mnuContents"));
    connect(contents, &QAction::triggered, this, &frmPatientInfo::mnuContents_Click);
    QAction *separator = help->addSeparator();
    separator->setObjectName(QStringLiteral("mnuSeparator"));
    QAction *about = help->addAction(QStringLiteral("About"));
    about->setObjectName(QStringLiteral("mnuAbout"));
    connect(about, &QAction::triggered, this, &frmPatientInfo::mnuAbout_Click);
}

// Creates every control from patientInfoControls inside a fixed-size client area, keeps pointers
// to the widgets used often, and binds boxes to columns. The static_casts rely on each name's
// ControlKind in the table; control only checks that the name exists.
void frmPatientInfo::buildControls()
{
    auto *clientArea = new QWidget(this);
    clientArea->setFixedSize(platform::twipsToPixels(ClientWidth), platform::twipsToPixels(ClientHeight));
    setCentralWidget(clientArea);
    // m_controls maps each spec's name to its widget; every later lookup by name goes through it.
    m_controls = BuildControls(patientInfoControls, clientArea);
    m_tabs = static_cast<QTabWidget *>(control(QStringLiteral("SSTab1")));
    m_questionFrame = static_cast<QGroupBox *>(control(QStringLiteral("fmeQuestion")));
    m_data1 = static_cast<DataControl *>(control(QStringLiteral("Data1")));
    m_data2 = static_cast<DataControl *>(control(QStringLiteral("Data2")));

    // One QuoteFilter, owned by the window, serves as validator for every box whose name starts
    // with "Text1(", on both member tabs; the match tab's boxes are read-only and get none.
    auto *filter = new QuoteFilter(this);
    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("Text1(")))
            static_cast<QLineEdit *>(it.value())->setValidator(filter);
    }
    // Data1 shows and writes back these thirteen columns through the edit tab's boxes.
    for (const auto &[column, box] : editBindings)
        m_data1->bind(QString::fromLatin1(column), Text1(box));
    auto *matchFirst = static_cast<QLineEdit *>(control(QStringLiteral("txtFirstName")));
    auto *matchLast = static_cast<QLineEdit *>(control(QStringLiteral("txtLastName")));
    auto *matchPhone = static_cast<QLineEdit *>(control(QStringLiteral("txtPhone")));
    // Data2 shows only three columns of the member to match.
    m_data2->bind(QStringLiteral("FirstName"), matchFirst);
    m_data2->bind(QStringLiteral("LastName"), matchLast);
    m_data2->bind(QStringLiteral("HomePhone"), matchPhone);
    // The member to match is chosen with the view or the search, not typed.
    for (QLineEdit *box : {matchFirst, matchLast, matchPhone})
        box->setReadOnly(true);
    // Hands Data1 the same Yes/No/Cancel question closeEvent asks, for when it would leave an
    // edited member.
    m_data1->setLeaveCheck([this] { return ConfirmLeaveEditedMember(); });

    // Matching itself is not part of this window yet.
    button(QStringLiteral("cmdMatch"))->setEnabled(false);
    // To Screen starts checked; the three output options stay unused while Find Matches is
    // disabled.
    static_cast<QRadioButton *>(control(QStringLiteral("optMatchUp(0)")))->setChecked(true);
    // The four result lists take no keyboard focus, so tabbing skips them.
    for (int i = 0; i < 4; ++i)
        control(QStringLiteral("lstMatches(%1)").arg(i))->setFocusPolicy(Qt::NoFocus);

    auto *viewer = static_cast<QPlainTextEdit *>(control(QStringLiteral("Text4")));
    viewer->setReadOnly(true);
    viewer->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The questionnaire, built with ViewerUnderscoreCount, is read in a fixed-pitch font: the
    // typewriter hint picks one even where Courier New is missing, and NoWrap keeps lines
    // unbroken.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    viewer->setFont(fixed);
    viewer->setPlainText(QuestionnaireText(ViewerUnderscoreCount));

    // Entry starts at question 1, where there is no previous question; Next on the match tab waits
    // for a search that finds a member.
    button(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    button(QStringLiteral("cmdMatchNext"))->setEnabled(false);
}

void frmPatientInfo::connectControls()
{
    // Connects a button, looked up by name, to a handler taking no arguments.
    auto onClick = [this](const char *name, void (frmPatientInfo::*handler)()) {
        connect(button(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);
    };
    onClick("cmdNextQuestion", &frmPatientInfo::cmdNextQuestion_Click);
    onClick("cmdPreviousQuestion", &frmPatientInfo::cmdPreviousQuestion_Click);
    onClick("cmdSaveAll", &frmPatientInfo::cmdSaveAll_Click);
    onClick("cmdClearAll", &frmPatientInfo::cmdClearAll_Click);
    onClick("cmdSaveChanges", &frmPatientInfo::cmdSaveChanges_Click);
    onClick("cmdDelete", &frmPatientInfo::cmdDelete_Click);
    onClick("cmdSearch", &frmPatientInfo::cmdSearch_Click);
    onClick("cmdMatchSearch", &frmPatientInfo::cmdMatchSearch_Click);
    onClick("cmdMatchNext", &frmPatientInfo::cmdMatchNext_Click);

    // Each spin button steps the age box beside it: 4 and 5 the Add Member minimum and maximum, 2
    // and 3 the edit tab's AgeMin and AgeMax. The box is the lambdas' context object, so the
    // connections end with the box.
    const QList<QPair<const char *, int>> spinners = {
        {"SpinButton4", 16}, {"SpinButton5", 15}, {"SpinButton2", 30}, {"SpinButton3", 31}};
    for (const auto &[name, boxIndex] : spinners) {
        auto *spin = static_cast<SpinButton *>(control(QString::fromLatin1(name)));
        QLineEdit *box = Text1(boxIndex);
        connect(spin, &SpinButton::SpinUp, box, [box] { box->setText(SpinUpText(box->text())); });
        connect(spin, &SpinButton::SpinDown, box, [box] { box->setText(SpinDownText(box->text())); });
    }
}

// Sizes and centres the window, then points the store and both views at the default database. When
// the schema cannot be ensured, the problem is reported and the views are never refreshed.
void frmPatientInfo::Form_Load()
{
    const QSize frame = sizeHint();
    resize(frame);
    platform::CenterForm(this, 150);

    // The store and both views use one path, so adds, edits and deletes all reach the same
    // database.
    const QString path = DefaultDatabasePath();
    m_store = MemberStore(path);
    m_data1->setDatabasePath(path);
    m_data2->setDatabasePath(path);
    DatabaseProblem problem;
    if (!EnsureSchema(path, &problem)) {
        ReportDatabaseProblem(problem);
        return;
    }
    m_data1->Refresh(false);
    m_data2->Refresh(false);
}

// Looks a control up by its spec name; a missing name fails the assert in debug builds and yields
// null otherwise, which the casting helpers below pass on unchanged.
QWidget *frmPatientInfo::control(const QString &name) const
{
    QWidget *widget = m_controls.value(name);
    Q_ASSERT_X(widget, "frmPatientInfo", qPrintable(name));
    return widget;
}

QPushButton *frmPatientInfo::button(const QString &name) const
{
    return static_cast<QPushButton *>(control(name));
}

// The Text1 box with this index, cast on the assumption that every Text1 spec is a TextBox.
QLineEdit *frmPatientInfo::Text1(int index) const
{
    return static_cast<QLineEdit *>(control(text1Name(index)));
}

QRadioButton *frmPatientInfo::optAnswer(int index) const
{
    return static_cast<QRadioButton *>(control(QStringLiteral("optAnswer(%1)").arg(index)));
}

// The help file's path, which helpFilePath works out from the PAIRWELL_HOME name and the file
// name.
QString frmPatientInfo::helpFile() const
{
    return platform::helpFilePath("PAIRWELL_HOME", QStringLiteral("pairwell.html"));
}

// ---- Questionnaire entry ----------------------------------------------

int frmPatientInfo::CurrentQuestion() const
{
    // Reads back the number setQuestion wrote: "Question 12" gives "12", while "Question 3" gives
    // " 3" and, with the space removed, "3". Since only two characters are read, question numbers
    // are taken to be at most 99.
    QString lastTwo = m_questionFrame->title().right(2);
    lastTwo.remove(QLatin1Char(' '));
    return static_cast<int>(NumericValue(lastTwo));
}

// Stores the index (0 to 4) of the checked option as text: the third option checked at question 5
// stores "2" in slot 5. Out-of-range questions, or no option checked, leave the stored answer as
// it was.
void frmPatientInfo::storeSelectedAnswer(int question)
{
    if (question < 1 || question > QuestionCount)
        return;
    for (int i = 0; i <= 4; ++i) {
        if (optAnswer(i)->isChecked()) {
            m_enteredAnswers[question] = QString::number(i);
            return;
        }
    }
}

// The checked option is not restored from m_enteredAnswers; it carries over from the question just
// left, except where set here. True/false questions show two relabelled options and check True
// unless False already is, so they always have an answer.
void frmPatientInfo::arrangeOptions(int question, bool movedForward)
{
    if (IsTrueFalseQuestion(question)) {
        for (int i = 2; i <= 4; ++i)
            optAnswer(i)->setVisible(false);
        optAnswer(0)->setText(QStringLiteral("True"));
        optAnswer(1)->setText(QStringLiteral("False"));
        if (!optAnswer(1)->isChecked())
            optAnswer(0)->setChecked(true);
        return;
    }
    optAnswer(0)->setText(QStringLiteral("Answer 1"));
    optAnswer(1)->setText(QStringLiteral("Answer 2"));
    optAnswer(2)->setVisible(true);
    optAnswer(3)->setVisible(true);
    // The fifth option shows only for questions with more than four options.
    optAnswer(4)->setVisible(OptionCount(question) > 4);
    // A four-option question gets its first option checked only when reached by moving forward.
    if (OptionCount(question) == 4 && movedForward)
        optAnswer(0)->setChecked(true);
}

void frmPatientInfo::setQuestion(int question)
{
    m_questionFrame->setTitle(QStringLiteral("Question %1").arg(question));
}

// Saves the shown question's answer before the title changes, because CurrentQuestion reads the
// number from the title. Next is disabled at the last question, so that answer is stored only by
// moving back or by Save All Info.
void frmPatientInfo::cmdNextQuestion_Click()
{
    const int current = CurrentQuestion();
    storeSelectedAnswer(current);
    const int next = current + 1;
    setQuestion(next);
    arrangeOptions(next, true);
    if (next == QuestionCount)
        button(QStringLiteral("cmdNextQuestion"))->setEnabled(false);
    QPushButton *previous = button(QStringLiteral("cmdPreviousQuestion"));
    if (next > 1 && !previous->isEnabled())
        previous->setEnabled(true);
}

// Mirrors cmdNextQuestion: stores the shown answer, steps back one, disables Previous at question
// 1, and enables Next again for any question before the last.
void frmPatientInfo::cmdPreviousQuestion_Click()
{
    const int current = CurrentQuestion();
    storeSelectedAnswer(current);
    const int previous = current - 1;
    setQuestion(previous);
    arrangeOptions(previous, false);
    if (previous == 1)
        button(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    if (previous < QuestionCount)
        button(QStringLiteral("cmdNextQuestion"))->setEnabled(true);
}

// Empties the Add Member boxes and returns entry to question 1 with all five options shown.
// m_enteredAnswers and the checked option are left as they were, so earlier answers still count
// when saving.
void frmPatientInfo::cmdClearAll_Click()
{
    for (int index : addMemberBoxes)
        Text1(index)->clear();
    button(QStringLiteral("cmdPreviousQuestion"))->setEnabled(false);
    button(QStringLiteral("cmdNextQuestion"))->setEnabled(true);
    setQuestion(1);
    for (int i = 2; i <= 4; ++i)
        optAnswer(i)->setVisible(true);
    optAnswer(0)->setText(QStringLiteral("Answer 1"));
    optAnswer(1)->setText(QStringLiteral("Answer 2"));
}

// ---- Adding a member --------------------------------------------------

Member frmPatientInfo::newMember() const
{
    // The list's order, not the box numbers, decides which Member field gets which box: box 2
    // (Home Phone) comes third, box 6 (Age) tenth, and box 16 (minimum age) before box 15 (maximum
    // age).
    auto box = [this](int index) { return Text1(index)->text(); };
    return {box(0), box(1), box(2), box(3), box(4), box(8), box(9),
            box(10), box(11), box(6), box(13), box(16), box(15)};
}

// Switches to the tab that holds the box before focusing it, so a validation message can point at
// a box on a page not shown.
void frmPatientInfo::focusBox(int index)
{
    QLineEdit *box = Text1(index);
    for (int page = 0; page < m_tabs->count(); ++page) {
        if (m_tabs->widget(page)->isAncestorOf(box) && m_tabs->currentIndex() != page)
            m_tabs->setCurrentIndex(page);
    }
    box->setFocus(Qt::OtherFocusReason);
}

// Checks run in order: the boxes, then answers 1 to QuestionCount - 1, then the last answer. That
// one is stored first when the last question is on screen, since Next never stored it. The
// hourglass is shown only from the last-answer check onward.
void frmPatientInfo::cmdSaveAll_Click()
{
    const QString unfinished =
        QStringLiteral("Please finish entering answers to questionnaire before saving all data.");
    if (const auto failure = ValidateNewMember([this](int box) { return Text1(box)->text(); })) {
        platform::showMessage(failure->message, Title, MessageIcon::Exclamation);
        focusBox(failure->focusBox);
        return;
    }
    for (int n = 1; n < QuestionCount; ++n) {
        if (TrimSpaces(m_enteredAnswers.at(n)).isEmpty()) {
            platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
            return;
        }
    }
    platform::mousePointer().setHourglass();
    if (CurrentQuestion() == QuestionCount)
        storeSelectedAnswer(QuestionCount);
    if (TrimSpaces(m_enteredAnswers.at(QuestionCount)).isEmpty()) {
        // The pointer goes back to normal before the message, or it would stay an hourglass while
        // the message waits.
        platform::mousePointer().setDefault();
        platform::showMessage(unfinished, Title, MessageIcon::Exclamation);
        return;
    }
    // The answers passed start at question 1; slot 0 is cut off.
    const bool added = m_store.AddMember(newMember(), m_enteredAnswers.mid(1));
    platform::mousePointer().setDefault();
    if (!added) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    // Both views read the table again so the new member can be browsed and matched; the Add Member
    // boxes and answers are kept.
    m_data1->Refresh();
    m_data2->Refresh(false);
    platform::showMessage(QStringLiteral("New member successfully added to database!"), Title,
                          MessageIcon::Information);
}

// ---- Editing, deleting and finding members ----------------------------

bool frmPatientInfo::SaveChanges()
{
    // Validation runs before the row check, so a bad box gets focus first. Nothing is shown here
    // when WriteBack returns false. Both views then redisplay, so the match tab shows edited names
    // too.
    if (const auto failure = ValidateEditedMember([this](int box) { return Text1(box)->text(); })) {
        platform::showMessage(failure->message, EditTitle, MessageIcon::Exclamation);
        focusBox(failure->focusBox);
        return false;
    }
    if (!m_data1->hasRow()) {
        platform::showMessage(QStringLiteral("There is no member to save. New members are added on the "
                                             "tab \"Add Member\"."),
                              EditTitle, MessageIcon::Exclamation);
        return false;
    }
    if (!m_data1->WriteBack())
        return false;
    m_data1->Redisplay();
    m_data2->Redisplay();
    return true;
}

void frmPatientInfo::cmdSaveChanges_Click()
{
    if (SaveChanges())
        platform::showMessage(QStringLiteral("Changes successfully saved."), Title, MessageIcon::Information);
}

// Yes saves, and allows leaving only if that worked; No leaves without saving; Cancel, or closing
// the box, keeps the member.
bool frmPatientInfo::ConfirmLeaveEditedMember()
{
    const MessageAnswer answer = platform::dialogs().messageBox(
        QStringLiteral("The changes to this member have not been saved.\n\nSave changes to this member?"),
        Title, MessageIcon::Question, MessageButtons::YesNoCancel);
    switch (answer) {
    case MessageAnswer::Yes:
        return SaveChanges();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

// Closing is refused only when Data1 holds unsaved edits and the user does not let them go.
void frmPatientInfo::closeEvent(QCloseEvent *event)
{
    if (m_data1->isEdited() && !ConfirmLeaveEditedMember()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// A failed count is reported, and an empty table deletes nothing without asking. After a delete,
// both views are refreshed so neither shows the removed row.
void frmPatientInfo::cmdDelete_Click()
{
    const int count = m_store.CountMembers();
    if (m_store.failed()) {
        ReportDatabaseProblem(m_store.lastProblem());
        return;
    }
    if (count <= 0)
        return;
    const MessageAnswer answer = platform::dialogs().messageBox(
        QStringLiteral("Are you sure you wish to delete this person from the database?"), Title,
        MessageIcon::Question, MessageButtons::YesNo);
    if (answer != MessageAnswer::Yes)
        return;
    if (!m_data1->DeleteCurrent())
        return;
    // The edits shown belonged to the member just deleted.
    m_data1->Refresh(false);
    m_data2->Refresh(false);
}

// Cancelling the box and entering only spaces both end the search silently; the name searched for
// is the trimmed one.
void frmPatientInfo::cmdSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name to find:"), QStringLiteral("Search for a Member"), QString());
    const QString lastName = TrimSpaces(answer.value_or(QString()));
    if (lastName.isEmpty())
        return;
    if (m_data1->FindFirst(lastName) == DataControl::FindResult::NotFound)
        platform::showMessage(QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found."),
                              Title, MessageIcon::Exclamation);
}

// The untrimmed answer is kept in m_matchSearchName for Next. Names containing a quote are
// reported not found without a search, and Next is enabled only when a member is found; any other
// result changes nothing.
void frmPatientInfo::cmdMatchSearch_Click()
{
    const std::optional<QString> answer = platform::dialogs().inputBox(
        QStringLiteral("Enter Last Name of member to find:"), QStringLiteral("Search for a Member"), QString());
    m_matchSearchName = answer.value_or(QString());
    const QString lastName = TrimSpaces(m_matchSearchName);
    if (lastName.isEmpty())
        return;
    const QString notFound = QStringLiteral("Member with last name ") + lastName + QStringLiteral(" not found.");
    if (lastName.contains(QLatin1Char('"')) || lastName.contains(QLatin1Char('\''))) {
        platform::showMessage(notFound, Title, MessageIcon::Exclamation);
        return;
    }
    switch (m_data2->FindFirst(lastName)) {
    case DataControl::FindResult::Found:
        button(QStringLiteral("cmdMatchNext"))->setEnabled(true);
        break;
    case DataControl::FindResult::NotFound:
        platform::showMessage(notFound, Title, MessageIcon::Exclamation);
        break;
    default:
        break;
    }
}

// Searches on from Data2's current member with the name of the last match search; at the end, Next
// stays disabled until another search finds someone.
void frmPatientInfo::cmdMatchNext_Click()
{
    const QString lastName = TrimSpaces(m_matchSearchName);
    if (m_data2->FindNext(lastName) == DataControl::FindResult::NotFound) {
        platform::showMessage(QStringLiteral("No other members found with last name ") + lastName
                                  + QStringLiteral("."),
                              Title, MessageIcon::Exclamation);
        button(QStringLiteral("cmdMatchNext"))->setEnabled(false);
    }
}

// ---- Menus --------------------------------------------------------------

void frmPatientInfo::mnuExit_Click()
{
    // Ends the event loop with exit code 0.
    QCoreApplication::exit(0);
}

// On failure, one message shows the error and, on the next line, the help file's path with the
// platform's separators.
void frmPatientInfo::mnuContents_Click()
{
    QString error;
    const QString file = helpFile();
    if (!platform::HelpWindow::showHelp(file, QStringLiteral("Pairwell Help"), &error))
        platform::showMessage(error + QStringLiteral("\n") + QDir::toNativeSeparators(file), QStringLiteral("Help"),
                              MessageIcon::Critical);
}

// About is shown modally and destroyed when this method returns.
void frmPatientInfo::mnuAbout_Click()
{
    frmAbout about(this);
    about.exec();
}

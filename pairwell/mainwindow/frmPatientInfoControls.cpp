/*
 * Describes the main window's controls as data and collects typed pointers to them. The
 * patientInfoControls table gives one row per control (name, kind, parent, position and size in
 * twips, caption), with parents named before their children. memberBoxes and ageSpinners tie each
 * member field and age spin button to the numbered Text1 boxes on the tabs "Add Member" and
 * "Delete, Update, Search", and a compile-time check keeps memberBoxes in field order. The
 * PatientInfoControls constructor looks up, through a WindowBuilder, the controls the table names.
 * memberBox then finds a field's box on either tab.
 */
#include "pairwell/mainwindow/frmPatientInfoControls.h"

#include "pairwell/mainwindow/DataControl.h"
#include "pairwell/mainwindow/PairwellControls.h"
#include "pairwell/mainwindow/SpinButton.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::ControlKind;
using platform::ControlRow;

// The window's controls, tab by tab, in twips.
const QList<ControlRow> patientInfoControls = {
    {"SSTab1", ControlKind::TabControl, "", 0, 0, ClientWidth, ClientHeight, ""},
    // Alt and the underlined letter open a tab; the menus use E and H.
    {"SSTab1(0)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "&Match"},
    {"SSTab1(1)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "&Add Member"},
    {"SSTab1(2)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "&Delete, Update, Search"},
    {"SSTab1(3)", ControlKind::TabPage, "SSTab1", 0, 0, 0, 0, "&Questionnaire"},

    // Tab "Match": the member to match, chosen with Data2 or the search.
    {"SSFrame1(4)", ControlKind::Frame, "SSTab1(0)", 120, 60, 6720, 5220, "Find matches for"},
    {"Label1(20)", ControlKind::Label, "SSFrame1(4)", 120, 330, 1260, 255, "First Name:"},
    {"txtFirstName", ControlKind::TextBox, "SSFrame1(4)", 1380, 300, 2400, 315, ""},
    {"Label1(21)", ControlKind::Label, "SSFrame1(4)", 120, 720, 1260, 255, "Last Name:"},
    {"txtLastName", ControlKind::TextBox, "SSFrame1(4)", 1380, 690, 2400, 315, ""},
    {"Label1(22)", ControlKind::Label, "SSFrame1(4)", 120, 1110, 1260, 255, "Home Phone:"},
    {"txtPhone", ControlKind::TextBox, "SSFrame1(4)", 1380, 1080, 2400, 315, ""},
    {"Data2", PairwellKind::DataView, "SSFrame1(4)", 120, 1560, 3660, 390, "          Select Member"},
    {"cmdMatchSearch", ControlKind::Button, "SSFrame1(4)", 3960, 1560, 1200, 390, "Search"},
    {"cmdMatchNext", ControlKind::Button, "SSFrame1(4)", 5280, 1560, 1200, 390, "Next"},
    // Last names get the most room; the headings stand two lines high, so
    // that "# of Matching Answers" fits over the narrow list of scores.
    {"Label1(23)", ControlKind::Label, "SSFrame1(4)", 120, 1965, 1260, 435, "First Name"},
    {"Label1(24)", ControlKind::Label, "SSFrame1(4)", 1440, 1965, 1860, 435, "Last Name"},
    {"Label1(25)", ControlKind::Label, "SSFrame1(4)", 3360, 1965, 1560, 435, "Home Phone"},
    {"Label1(26)", ControlKind::Label, "SSFrame1(4)", 4980, 1965, 1560, 435, "# of Matching Answers"},
    {"lstMatches(0)", ControlKind::ListBox, "SSFrame1(4)", 120, 2400, 1260, 2700, ""},
    {"lstMatches(1)", ControlKind::ListBox, "SSFrame1(4)", 1440, 2400, 1860, 2700, ""},
    {"lstMatches(2)", ControlKind::ListBox, "SSFrame1(4)", 3360, 2400, 1560, 2700, ""},
    {"lstMatches(3)", ControlKind::ListBox, "SSFrame1(4)", 4980, 2400, 1560, 2700, ""},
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
    {"SpinButton4", PairwellKind::SpinButton, "SSFrame1(1)", 3900, 300, 240, 315, ""},
    {"Label1(9)", ControlKind::Label, "SSFrame1(1)", 120, 750, 2760, 255, "Maximum age of each match:"},
    {"Text1(15)", ControlKind::TextBox, "SSFrame1(1)", 3000, 720, 900, 315, ""},
    {"SpinButton5", PairwellKind::SpinButton, "SSFrame1(1)", 3900, 720, 240, 315, ""},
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
    {"SpinButton2", PairwellKind::SpinButton, "SSFrame1(3)", 3900, 300, 240, 315, ""},
    {"Label1(19)", ControlKind::Label, "SSFrame1(3)", 120, 750, 2760, 255, "Maximum age of each match:"},
    {"Text1(31)", ControlKind::TextBox, "SSFrame1(3)", 3000, 720, 900, 315, ""},
    {"SpinButton3", PairwellKind::SpinButton, "SSFrame1(3)", 3900, 720, 240, 315, ""},
    // Two lines high, so that its caption is shown whole beside the arrows.
    {"Data1", PairwellKind::DataView, "SSTab1(2)", 4740, 180, 4500, 600, "Use arrows to scroll through names"},
    {"cmdSaveChanges", ControlKind::Button, "SSTab1(2)", 4740, 1080, 4500, 480, "Save Now"},
    {"cmdDelete", ControlKind::Button, "SSTab1(2)", 4740, 1680, 4500, 480, "Delete"},
    {"cmdSearch", ControlKind::Button, "SSTab1(2)", 4740, 2280, 4500, 480, "Search"},

    // Tab "Questionnaire": blank forms to print for new members, and the
    // questionnaire to read on screen.
    {"SSFrame1(7)", ControlKind::Frame, "SSTab1(3)", 120, 60, 9120, 1380, "Questionnaire Setup"},
    {"lblServiceName", ControlKind::Label, "SSFrame1(7)", 120, 330, 2760, 255, "Name of your dating service:"},
    {"Text2", ControlKind::TextBox, "SSFrame1(7)", 2940, 300, 2760, 315, ""},
    {"lblCopies", ControlKind::Label, "SSFrame1(7)", 120, 810, 2760, 255, "Number of copies to print:"},
    {"Text3", ControlKind::TextBox, "SSFrame1(7)", 2940, 780, 900, 315, "1"},
    {"SpinButton1", PairwellKind::SpinButton, "SSFrame1(7)", 3840, 780, 240, 315, ""},
    {"SSCommand9", ControlKind::Button, "SSFrame1(7)", 5880, 240, 3060, 435, "Print Member Information Forms"},
    {"SSCommand3", ControlKind::Button, "SSFrame1(7)", 5880, 780, 3060, 435, "Print Questionnaires"},
    {"SSFrame1(6)", ControlKind::Frame, "SSTab1(3)", 120, 1500, 9120, 3720, "Questionnaire Viewer"},
    {"Text4", ControlKind::MultiLineText, "SSFrame1(6)", 120, 300, 8880, 3300, ""},
};

// One row per member field: the field, then the index n of its box "Text1(n)" on the tab "Add
// Member", then on the tab "Delete, Update, Search". For example, HomeAddress1 is Text1(3) on the
// first tab and Text1(26) on the second, and AgeMin is Text1(16) and Text1(30). The box numbers do
// not follow the boxes' order on screen: Home Phone, Text1(2), sits below the address boxes
// Text1(3) and Text1(4). Rows must stay in MemberField order, because the constructor and
// inFieldOrder rely on it.
constexpr MemberBoxes memberBoxes[MemberFieldCount] = {
    {MemberField::FirstName, 0, 29},    {MemberField::LastName, 1, 28},      {MemberField::HomePhone, 2, 27},
    {MemberField::HomeAddress1, 3, 26}, {MemberField::HomeAddress2, 4, 25},  {MemberField::WorkAddress1, 8, 22},
    {MemberField::WorkAddress2, 9, 21}, {MemberField::WorkAddress3, 10, 20}, {MemberField::WorkPhone, 11, 19},
    {MemberField::Age, 6, 17},          {MemberField::Sex, 13, 14},          {MemberField::AgeMin, 16, 30},
    {MemberField::AgeMax, 15, 31},
};

// Each age spin button with the tab and field of the box it sits beside. For example, SpinButton4
// is placed at the same height as Text1(16), AgeMin on "Add Member", so memberBox(tab, field)
// gives the box a button steps. The constructor fills ageSpinButtons in this same order, so
// ageSpinButtons[i] belongs to ageSpinners[i].
const std::array<AgeSpinner, 4> ageSpinners = {{
    {"SpinButton4", MemberTab::AddMember, MemberField::AgeMin},
    {"SpinButton5", MemberTab::AddMember, MemberField::AgeMax},
    {"SpinButton2", MemberTab::EditMember, MemberField::AgeMin},
    {"SpinButton3", MemberTab::EditMember, MemberField::AgeMax},
}};

// One row for each field, so that every field has its two boxes.
constexpr bool inFieldOrder()
{
    // Row i must name field i. memberBoxes has exactly MemberFieldCount rows, and a row left out
    // would be zero-filled, naming the first field again. So this check also catches a field that
    // has no row: with 13 fields and 12 rows given, row 12 names field 0 and the check fails.
    for (int i = 0; i < MemberFieldCount; ++i) {
        // A reordered row, or a new field placed anywhere but its own position, stops here and
        // fails the static_assert below at compile time.
        if (static_cast<int>(memberBoxes[i].field) != i)
            return false;
    }
    // Reached only when every index matches its field, so indexing by static_cast<int>(field)
    // finds that field's row.
    return true;
}
// Evaluated by the compiler, so a misordered table stops the build instead of wiring boxes to the
// wrong fields at run time.
static_assert(inFieldOrder());

namespace {

// The controls named `pattern` with %1 replaced by first, first + 1, ...
template <typename T, std::size_t N>
std::array<T *, N> controlArray(const platform::WindowBuilder &builder, const char *pattern, int first = 0)
{
    // Value-initialised, so every element is null until the loop fills it.
    std::array<T *, N> controls{};
    // For example, pattern "Label1(%1)" with first 23 and N 4 looks up Label1(23), Label1(24),
    // Label1(25) and Label1(26), the four headings over the match lists. The pattern is read as
    // Latin-1, so it should hold only plain ASCII names. Element i is always the control numbered
    // first + i, which keeps array indexes in step with the table's numbering.
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = builder.control<T>(QString::fromLatin1(pattern).arg(first + static_cast<int>(i)));
    // The array is returned by value, so each call gives the caller a fresh array of N pointers.
    return controls;
}

} // namespace

// Each member is set from the builder's control of the same name, cast to the type the member
// needs. The language runs these initialisers in the order the members are declared in the class,
// whatever order this list shows. The three box arrays start empty here and are filled in the
// body. optMatchUp keeps the table's order (To Screen, To File, To Printer), and optAnswer holds
// Answer 1 to Answer 5 at indexes 0 to 4.
PatientInfoControls::PatientInfoControls(const platform::WindowBuilder &builder)
    : SSTab1(builder.control<QTabWidget>(QStringLiteral("SSTab1")))
    , matchPage(builder.control(QStringLiteral("SSTab1(0)")))
    , editPage(builder.control(QStringLiteral("SSTab1(2)")))
    , txtFirstName(builder.control<QLineEdit>(QStringLiteral("txtFirstName")))
    , txtLastName(builder.control<QLineEdit>(QStringLiteral("txtLastName")))
    , txtPhone(builder.control<QLineEdit>(QStringLiteral("txtPhone")))
    , Data2(builder.control<DataControl>(QStringLiteral("Data2")))
    , cmdMatchSearch(builder.control<QPushButton>(QStringLiteral("cmdMatchSearch")))
    , cmdMatchNext(builder.control<QPushButton>(QStringLiteral("cmdMatchNext")))
    , matchHeadings(controlArray<QLabel, 4>(builder, "Label1(%1)", 23))
    , lstMatches(controlArray<QListWidget, 4>(builder, "lstMatches(%1)"))
    , optMatchUp(controlArray<QRadioButton, 3>(builder, "optMatchUp(%1)"))
    , cmdMatch(builder.control<QPushButton>(QStringLiteral("cmdMatch")))
    , addMemberBoxes{}
    , editBoxes{}
    , ageSpinButtons{}
    , fmeQuestion(builder.control<QGroupBox>(QStringLiteral("fmeQuestion")))
    , optAnswer(controlArray<QRadioButton, 5>(builder, "optAnswer(%1)"))
    , cmdPreviousQuestion(builder.control<QPushButton>(QStringLiteral("cmdPreviousQuestion")))
    , cmdNextQuestion(builder.control<QPushButton>(QStringLiteral("cmdNextQuestion")))
    , cmdSaveAll(builder.control<QPushButton>(QStringLiteral("cmdSaveAll")))
    , cmdClearAll(builder.control<QPushButton>(QStringLiteral("cmdClearAll")))
    , Data1(builder.control<DataControl>(QStringLiteral("Data1")))
    , cmdSaveChanges(builder.control<QPushButton>(QStringLiteral("cmdSaveChanges")))
    , cmdDelete(builder.control<QPushButton>(QStringLiteral("cmdDelete")))
    , cmdSearch(builder.control<QPushButton>(QStringLiteral("cmdSearch")))
    , Text2(builder.control<QLineEdit>(QStringLiteral("Text2")))
    , Text3(builder.control<QLineEdit>(QStringLiteral("Text3")))
    , SpinButton1(builder.control<SpinButton>(QStringLiteral("SpinButton1")))
    , SSCommand9(builder.control<QPushButton>(QStringLiteral("SSCommand9")))
    , SSCommand3(builder.control<QPushButton>(QStringLiteral("SSCommand3")))
    , Text4(builder.control<QPlainTextEdit>(QStringLiteral("Text4")))
{
    // Builds the name "Text1(n)" from a box index taken from memberBoxes, so the numbers in that
    // table must match the names of TextBox rows in patientInfoControls.
    auto text1 = [&builder](int index) { return builder.control<QLineEdit>(QStringLiteral("Text1(%1)").arg(index)); };
    // One pass over memberBoxes fills both tabs' arrays, so each field gets its "Add Member" box
    // and its edit box together.
    for (const MemberBoxes &boxes : memberBoxes) {
        // The array is indexed by field, not by Text1 number. For FirstName, element 0 becomes
        // Text1(0), and for AgeMax the last element becomes Text1(15).
        addMemberBoxes[static_cast<int>(boxes.field)] = text1(boxes.addMemberBox);
        // The same field's box on the tab "Delete, Update, Search". For FirstName, element 0
        // becomes Text1(29), and for AgeMax it becomes Text1(31).
        editBoxes[static_cast<int>(boxes.field)] = text1(boxes.editBox);
    }
    // Loops over the four ageSpinners entries in order, looking each button up by its name.
    for (std::size_t i = 0; i < ageSpinners.size(); ++i)
        ageSpinButtons[i] = builder.control<SpinButton>(QString::fromLatin1(ageSpinners[i].name));
}

// Returns the box that shows `field` on the tab `tab`. It reads only the arrays the constructor
// filled, so it does no name lookup at call time. `field` must be one of the MemberFieldCount
// fields, since it is used directly as an array index.
QLineEdit *PatientInfoControls::memberBox(MemberTab tab, MemberField field) const
{
    // Any tab other than MemberTab::AddMember gets the edit tab's boxes, so only these two tabs
    // can be told apart here.
    const auto &boxes = tab == MemberTab::AddMember ? addMemberBoxes : editBoxes;
    // Works because the constructor stored each box at the index of its field. For example,
    // memberBox(MemberTab::EditMember, MemberField::Sex) gives Text1(14), and for
    // MemberTab::AddMember it gives Text1(13).
    return boxes[static_cast<int>(field)];
}

#pragma once

#include "pairwell/members/MemberField.h"
#include "platform/WindowBuilder.h"

#include <QList>
#include <array>

class DataControl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpinButton;

// The controls of Pairwell's main window, and which of its Text1 boxes hold
// which field of a member on the two tabs that show one.

constexpr int ClientWidth = 9400;
constexpr int ClientHeight = 6000;

// The window's controls, tab by tab, in twips.
extern const QList<platform::ControlRow> patientInfoControls;

// The tabs that show a member's fields in Text1 boxes.
enum class MemberTab { AddMember, EditMember };

// One row per field, in field order: the Text1 box that holds it on the tab
// "Add Member" and on the tab "Delete, Update, Search" (bound to Data1).
struct MemberBoxes {
    MemberField field;
    int addMemberBox;
    int editBox;
};
extern const MemberBoxes memberBoxes[MemberFieldCount];

// The spin buttons beside the age-range boxes.
struct AgeSpinner {
    const char *name;
    MemberTab tab;
    MemberField field;
};
extern const std::array<AgeSpinner, 4> ageSpinners;

// Every control the window's code works with, looked up once while the
// window is built: a name the table lacks, or a control of another kind,
// ends the program at start-up instead of when a rare branch first runs.
// Nothing looks a control up by name after this.
struct PatientInfoControls {
    explicit PatientInfoControls(const platform::WindowBuilder &builder);

    // The Text1 box that holds `field` on `tab`.
    QLineEdit *memberBox(MemberTab tab, MemberField field) const;

    QTabWidget *SSTab1;
    QWidget *matchPage; // SSTab1(0)
    QWidget *editPage;  // SSTab1(2)

    // Tab "Match".
    QLineEdit *txtFirstName;
    QLineEdit *txtLastName;
    QLineEdit *txtPhone;
    DataControl *Data2;
    QPushButton *cmdMatchSearch;
    QPushButton *cmdMatchNext;
    std::array<QLabel *, 4> matchHeadings; // Label1(23) to Label1(26)
    std::array<QListWidget *, 4> lstMatches;
    std::array<QRadioButton *, 3> optMatchUp;
    QPushButton *cmdMatch;

    // Tab "Add Member" and tab "Delete, Update, Search": the Text1 boxes
    // by field.
    std::array<QLineEdit *, MemberFieldCount> addMemberBoxes;
    std::array<QLineEdit *, MemberFieldCount> editBoxes;
    // In the order of ageSpinners.
    std::array<SpinButton *, 4> ageSpinButtons;
    QGroupBox *fmeQuestion;
    std::array<QRadioButton *, 5> optAnswer;
    QPushButton *cmdPreviousQuestion;
    QPushButton *cmdNextQuestion;
    QPushButton *cmdSaveAll;
    QPushButton *cmdClearAll;
    DataControl *Data1;
    QPushButton *cmdSaveChanges;
    QPushButton *cmdDelete;
    QPushButton *cmdSearch;

    // Tab "Questionnaire".
    QLineEdit *Text2; // the dating service's name
    QLineEdit *Text3; // the number of copies
    SpinButton *SpinButton1;
    QPushButton *SSCommand9;
    QPushButton *SSCommand3;
    QPlainTextEdit *Text4;
};

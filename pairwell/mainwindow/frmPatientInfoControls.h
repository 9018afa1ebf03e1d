#pragma once

#include "pairwell/members/MemberField.h"
#include "platform/WindowBuilder.h"

#include <QList>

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

// The Text1 index of `field` on `tab`.
int MemberBox(MemberTab tab, MemberField field);

// The spin buttons beside the age-range boxes.
struct AgeSpinner {
    const char *name;
    MemberTab tab;
    MemberField field;
};
extern const QList<AgeSpinner> ageSpinners;

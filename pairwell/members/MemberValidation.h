#pragma once

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberField.h"

#include <QString>
#include <optional>

// The checks a member passes before anything is written, in the order staff
// meet them: the first failing check wins. Both entry points check the same
// fields the same way; only the wording of the messages differs.

struct ValidationFailure {
    QString message;
    MemberField field; // the field that failed; its box takes the focus
};

// A member keyed in on the tab "Add Member" ("Save All Info").
std::optional<ValidationFailure> ValidateNewMember(const Member &member);

// A member edited on the tab "Delete, Update, Search" ("Save Now").
std::optional<ValidationFailure> ValidateEditedMember(const Member &member);

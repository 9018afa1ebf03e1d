/*
 * Checks a Member against an ordered table of rules, one field at a time. validate walks the rules
 * in array order and returns the first failure, with its message and field. Only when every rule
 * passes does it compare the minimum and maximum ages. The two public functions differ only in
 * which message column of each rule they choose.
 */
#include "pairwell/members/MemberValidation.h"

#include "pairwell/members/MemberValues.h"

namespace {

// Ages and age limits are numbers of years: never below 0.
enum class Check { Required, Age, Sex };

// Selects which of a rule's two messages is returned.
enum class Wording { NewMember, EditedMember };

// One check on one field. Its position in `rules` decides which failure is reported first.
struct Rule {
    MemberField field;
    Check check;
    const char *newMemberMessage;
    const char *editedMemberMessage;
};

// Required comes before the Age or Sex check of the same field, so a blank age gets "enter"
// wording instead of "valid" wording.
const Rule rules[] = {
    {MemberField::FirstName, Check::Required, "Please enter new member's first name.",
     "Member's first name is required."},
    {MemberField::LastName, Check::Required, "Please enter new member's last name.", "Member's last name is required."},
    {MemberField::HomePhone, Check::Required, "Please enter new member's home phone.",
     "Member's home phone is required."},
    {MemberField::Age, Check::Required, "Please enter new member's age.", "Member's age is required."},
    {MemberField::Age, Check::Age, "Please enter a valid age for this new member.",
     "Please enter a valid age for this member."},
    {MemberField::Sex, Check::Required, "Please enter new member's sex.", "Member's sex is required."},
    {MemberField::Sex, Check::Sex, "New member's sex must be male or female.", "Member's sex must be male or female."},
    {MemberField::AgeMin, Check::Required, "Please enter the minimum age for this new member's matches.",
     "Please enter the minimum age for this member's matches."},
    {MemberField::AgeMin, Check::Age, "Please enter a valid minimum age for this new member's matches.",
     "Please enter a valid minimum age for this member's matches."},
    {MemberField::AgeMax, Check::Required, "Please enter the maximum age for this new member's matches.",
     "Please enter the maximum age for this member's matches."},
    {MemberField::AgeMax, Check::Age, "Please enter a valid maximum age for this new member's matches.",
     "Please enter a valid maximum age for this member's matches."},
};

// After the field rules, on both tabs; the maximum age takes the blame.
const char *const rangeMessage = "Maximum age for each match cannot be less than minimum age!";

bool passes(Check check, const QString &text)
{
    switch (check) {
    case Check::Required:
        return !TrimSpaces(text).isEmpty();
    case Check::Age:
        // An age must parse whole as a number and be at least 0, so "-1" fails and "25.5" passes.
        return IsNumber(text) && NumericValue(text) >= 0;
    case Check::Sex:
        return IsValidSex(text);
    }
    // Reached only for a Check value outside the three handled above.
    return false;
}

std::optional<ValidationFailure> validate(const Member &member, Wording wording)
{
    for (const Rule &rule : rules) {
        if (!passes(rule.check, FieldText(member, rule.field))) {
            const char *message = wording == Wording::NewMember ? rule.newMemberMessage : rule.editedMemberMessage;
            return ValidationFailure{QString::fromUtf8(message), rule.field};
        }
    }
    // Runs only after both ages passed as numbers. Equal limits pass, while a minimum of 30 with a
    // maximum of 25 fails on AgeMax.
    if (NumericValue(member.AgeMin) > NumericValue(member.AgeMax))
        return ValidationFailure{QString::fromUtf8(rangeMessage), MemberField::AgeMax};
    return std::nullopt;
}

} // namespace

std::optional<ValidationFailure> ValidateNewMember(const Member &member)
{
    return validate(member, Wording::NewMember);
}

std::optional<ValidationFailure> ValidateEditedMember(const Member &member)
{
    return validate(member, Wording::EditedMember);
}

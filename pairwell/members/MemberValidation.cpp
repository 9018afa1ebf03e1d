#include "pairwell/members/MemberValidation.h"

#include "pairwell/members/MemberValues.h"

#include <QList>

namespace {

enum class Check { Required, Number, Sex };

struct Rule {
    int box;
    Check check;
    const char *message;
};

// The age-range check after the field rules: minimum box, maximum box,
// message; the maximum box takes the focus.
struct RangeRule {
    int minimumBox;
    int maximumBox;
    const char *message;
};

const QList<Rule> newMemberRules = {
    {0, Check::Required, "Please enter new member's first name."},
    {1, Check::Required, "Please enter new member's last name."},
    {2, Check::Required, "Please enter new member's home phone."},
    {6, Check::Required, "Please enter new member's age."},
    {6, Check::Number, "Please enter a valid age for this new member."},
    {13, Check::Required, "Please enter new member's sex."},
    {13, Check::Sex, "New member's sex must be male or female."},
    {16, Check::Required, "Please enter the minimum age for this new member's matches."},
    {16, Check::Number, "Please enter a valid minimum age for this new member's matches."},
    {15, Check::Required, "Please enter the maximum age for this new member's matches."},
    {15, Check::Number, "Please enter a valid maximum age for this new member's matches."},
};

const QList<Rule> editedMemberRules = {
    {29, Check::Required, "Member's first name is required."},
    {28, Check::Required, "Member's last name is required."},
    {27, Check::Required, "Member's home phone is required."},
    {17, Check::Required, "Member's age is required."},
    {17, Check::Number, "Please enter a valid age for this member."},
    {14, Check::Required, "Member's sex is required."},
    {14, Check::Sex, "Member's sex must be male or female."},
    {30, Check::Required, "Please enter the minimum age for this member's matches."},
    {30, Check::Number, "Please enter a valid minimum age for this member's matches."},
    {31, Check::Required, "Please enter the maximum age for this member's matches."},
    {31, Check::Number, "Please enter a valid maximum age for this member's matches."},
};

const char *const rangeMessage = "Maximum age for each match cannot be less than minimum age!";

bool passes(Check check, const QString &text)
{
    switch (check) {
    case Check::Required:
        return !TrimSpaces(text).isEmpty();
    case Check::Number:
        return IsNumber(text);
    case Check::Sex:
        return IsValidSex(text);
    }
    return false;
}

std::optional<ValidationFailure> validate(const QList<Rule> &rules, const RangeRule &range,
                                          const BoxText &boxText)
{
    for (const Rule &rule : rules) {
        if (!passes(rule.check, boxText(rule.box)))
            return ValidationFailure{QString::fromUtf8(rule.message), rule.box};
    }
    if (NumericValue(boxText(range.minimumBox)) > NumericValue(boxText(range.maximumBox)))
        return ValidationFailure{QString::fromUtf8(range.message), range.maximumBox};
    return std::nullopt;
}

} // namespace

std::optional<ValidationFailure> ValidateNewMember(const BoxText &boxText)
{
    return validate(newMemberRules, {16, 15, rangeMessage}, boxText);
}

std::optional<ValidationFailure> ValidateEditedMember(const BoxText &boxText)
{
    return validate(editedMemberRules, {30, 31, rangeMessage}, boxText);
}

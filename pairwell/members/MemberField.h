#pragma once

#include "pairwell/members/Member.h"

#include <QString>

// The thirteen fields of a Member, in column order (FirstName ... AgeMax),
// so that screens and checks can name a field without naming a text box.
enum class MemberField {
    FirstName,
    LastName,
    HomePhone,
    HomeAddress1,
    HomeAddress2,
    WorkAddress1,
    WorkAddress2,
    WorkAddress3,
    WorkPhone,
    Age,
    Sex,
    AgeMin,
    AgeMax,
};

constexpr int MemberFieldCount = 13;

inline QString Member::*MemberFieldPointer(MemberField field)
{
    static constexpr QString Member::*fields[MemberFieldCount] = {
        &Member::FirstName,    &Member::LastName,     &Member::HomePhone,    &Member::HomeAddress1,
        &Member::HomeAddress2, &Member::WorkAddress1, &Member::WorkAddress2, &Member::WorkAddress3,
        &Member::WorkPhone,    &Member::Age,          &Member::Sex,          &Member::AgeMin,
        &Member::AgeMax};
    return fields[static_cast<int>(field)];
}

inline const QString &FieldText(const Member &member, MemberField field)
{
    return member.*MemberFieldPointer(field);
}

inline QString &FieldText(Member &member, MemberField field)
{
    return member.*MemberFieldPointer(field);
}

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

constexpr int AnswerCount = 50;

// The thirteen columns of a member that staff key in, as texts. Numbers
// (Age, AgeMin, AgeMax) are held as their decimal text too.
struct Member {
    QString FirstName;
    QString LastName;
    QString HomePhone;
    QString HomeAddress1;
    QString HomeAddress2;
    QString WorkAddress1;
    QString WorkAddress2;
    QString WorkAddress3;
    QString WorkPhone;
    QString Age;
    QString Sex;
    QString AgeMin;
    QString AgeMax;

    bool operator==(const Member &) const = default;
};

// The three columns that identify a member: look-up for matching, duplicate
// detection on insert, answer updates.
struct MemberKey {
    QString FirstName;
    QString LastName;
    QString HomePhone;
};

// What became of a write or delete meant for one member. Another program
// (or another copy of Pairwell) may have got there first.
enum class WriteOutcome {
    Written,          // done: the row meant was written or deleted
    MemberGone,       // nothing done: the member's row is no longer there
                      // (deleted, or replaced by a new row with the same
                      // name and phone)
    ChangedMeanwhile, // nothing done: another program changed the member
                      // after it was read
    Failed,           // nothing done: the database reported a problem
};

// What matching needs of the member a search is for, all as text.
struct MatchProfile {
    QString FirstName;
    QString LastName;
    QString Sex;
    QString AgeMin;
    QString AgeMax;
    QString Age;
    QStringList Answers; // Answer1 ... Answer50
};

// One possible partner as the candidate filter returns it.
struct Candidate {
    QString FirstName;
    QString LastName;
    QStringList Answers; // Answer1 ... Answer50
    QString HomePhone;
};

// One candidate of a search as matching compares it: its row and a code
// per answer (see MemberSchema::MatchColumns), and the answers' texts when
// the codes cannot tell.
struct CandidateAnswers {
    qint64 row = 0;    // the row's number, which gives the stored order
    QByteArray codes;  // one code per answer, Answer1 first
    QStringList texts; // Answer1 ... Answer50; read only when a code is '?'
};

// How to reach a candidate: the names and the phone.
struct CandidateContact {
    QString FirstName;
    QString LastName;
    QString HomePhone;
};

// The thirteen values in column order (FirstName ... AgeMax), and back.
inline QStringList MemberValueList(const Member &m)
{
    return {m.FirstName,    m.LastName,  m.HomePhone, m.HomeAddress1, m.HomeAddress2, m.WorkAddress1, m.WorkAddress2,
            m.WorkAddress3, m.WorkPhone, m.Age,       m.Sex,          m.AgeMin,       m.AgeMax};
}

inline Member MemberFromValueList(const QStringList &v)
{
    return {v.value(0), v.value(1), v.value(2), v.value(3),  v.value(4),  v.value(5), v.value(6),
            v.value(7), v.value(8), v.value(9), v.value(10), v.value(11), v.value(12)};
}

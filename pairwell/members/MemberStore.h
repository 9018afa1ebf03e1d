#pragma once

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Every read and write of members in the table People. Each operation opens
// its own connection to the file and closes it when done; every value is
// bound as a parameter. Names, phones and the sex are compared without
// regard to letter case (Unicode-aware), numbers as numbers.
//
// An operation that fails returns its empty result and leaves a description
// of the problem in lastProblem(); failed() tells callers whether the last
// operation failed. Nothing is ever half written: writes of one operation
// go in one transaction. Look-ups see rows as other programs left them at
// that moment, and a write that finds no member to reach says so.
class MemberStore {
public:
    explicit MemberStore(QString databasePath = DefaultDatabasePath());

    const QString &databasePath() const { return m_path; }

    // The rows of People (those with a last name); with `upTo`, counting
    // stops there.
    int CountMembers(int upTo = -1);
    std::optional<MatchProfile> FindMember(const QString &firstName, const QString &lastName, const QString &homePhone);
    // The rows whose AgeMin <= age <= AgeMax, whose sex differs from `sex`
    // and whose Age lies between ageMin and ageMax, both ends included
    // (numbers as numeric values of the texts), in stored order (by row
    // number), so the same table always gives the same candidates in the
    // same order. Sexes are compared trimmed and without regard to case. A
    // missing number (see MissingAgeValues) satisfies no bound: a row
    // missing one is nobody's candidate, and a member missing one has none.
    QList<Candidate> FindCandidates(const QString &age, const QString &sex, const QString &ageMin,
                                    const QString &ageMax);
    // The candidates of FindCandidates for matching, in the same order,
    // without their names: `rank` gets them and returns the positions of
    // those whose names and phones it wants, which are read in the same
    // look-up, so they belong to the answers ranked. Returns the contacts
    // in the order of the positions, or nothing on failure.
    using CandidateRanking = std::function<QList<qsizetype>(const QList<CandidateAnswers> &)>;
    std::optional<QList<CandidateContact>> RankCandidates(const QString &age, const QString &sex, const QString &ageMin,
                                                          const QString &ageMax, const CandidateRanking &rank);
    // Whether the engine scores candidates itself (RankScoredCandidates):
    // a server does, so only scores travel, not every candidate's answers.
    bool ScoresInServer() const { return IsServerDatabase(m_path); }
    // The candidates of FindCandidates scored by the server: `rank` gets,
    // in stored order, each candidate's number of answers equal to
    // `answers` (the member's texts; `codes` their codes, see
    // MemberSchema::MatchColumns) and returns the positions of those whose
    // names and phones it wants, read in the same look-up. Only on a
    // server (ScoresInServer).
    using ScoreRanking = std::function<QList<qsizetype>(const QList<int> &scores)>;
    std::optional<QList<CandidateContact>> RankScoredCandidates(const QString &age, const QString &sex,
                                                                const QString &ageMin, const QString &ageMax,
                                                                const QStringList &answers, const QByteArray &codes,
                                                                const ScoreRanking &rank);
    bool MemberExists(const MemberKey &key);
    // Deletes every row with the key. False when there was none (another
    // program deleted it first) or on failure; lastOutcome() tells which.
    bool DeleteMember(const MemberKey &key);
    bool InsertMember(const Member &member);
    // Sets Answer n of every row with the key; false like DeleteMember.
    bool SetAnswer(int n, const QString &answer, const MemberKey &key);

    // The whole "add member" step in one transaction: an existing member
    // with the same key is replaced, the new row is inserted with every value
    // trimmed, and its fifty answers are set. Either all of it is stored or
    // nothing.
    bool AddMember(const Member &member, const QStringList &answers);

    bool failed() const { return !m_problem.file.isEmpty(); }
    const DatabaseProblem &lastProblem() const { return m_problem; }
    // What became of the last write (DeleteMember, InsertMember, SetAnswer,
    // AddMember): Written, MemberGone or Failed.
    WriteOutcome lastOutcome() const { return m_outcome; }

private:
    bool start(MemberConnection &connection);
    void finish(MemberConnection &connection);
    // Runs `work` as a look-up on current keys; false on failure.
    bool lookUp(const std::function<bool(MemberConnection &)> &work);
    // Runs `work` in one write transaction on current keys; `work` counts
    // the rows it reached, and none reached means the member is gone.
    bool write(const std::function<bool(MemberConnection &, qint64 *reached)> &work);

    QString m_path;
    DatabaseProblem m_problem;
    WriteOutcome m_outcome = WriteOutcome::Written;
};

// Which of a member's Age, AgeMin and AgeMax are missing (empty, or
// spaces only), in that order; such a member has no candidate.
QList<MemberField> MissingAgeValues(const QString &age, const QString &ageMin, const QString &ageMax);

// Helpers shared by the store and the browsing views.
namespace MemberBinding {
// The value a text column receives, and the value of its key column.
QVariant TextValue(const QString &text);
QVariant KeyValue(const QString &text);
// A number column's value: the number the text reads as (a whole number
// exactly), or NULL for an empty text.
QVariant NumberValue(const QString &text);
// A value read from the table as the program holds it: plain text, numbers
// in their decimal form, NULL as the empty text.
QString AsText(const QVariant &value);
} // namespace MemberBinding

#pragma once

#include "pairwell/match/QSort.h"
#include "pairwell/members/Member.h"

#include <QList>
#include <QString>
#include <optional>

class MemberStore;

// The most rows a search hands to the output.
constexpr int BestMatchCount = 10;

// One row of the output: a candidate and the number of answers shared.
// Each value is on one line: line breaks stored in it are spaces here.
struct MatchRow {
    QString FirstName;
    QString LastName;
    QString Score; // "0" to "50"
    QString HomePhone;

    bool operator==(const MatchRow &) const = default;
};

// Where a search spent its time, in nanoseconds.
struct MatchTimings {
    qint64 lookUp = 0;  // the member's candidates, and the names output
    qint64 scoring = 0; // comparing answers
    qint64 sort = 0;    // QSort
};

// What one search found for a member.
struct MatchRanking {
    QString FirstName; // the member's names, spaces at both ends removed
    QString LastName;
    qsizetype candidateCount = 0;
    // The candidates to output, best first: taken from the top of the
    // sorted results downwards, at most BestMatchCount.
    QList<MatchRow> best;
    MatchTimings timings;
};

// The number of questions whose answers are equal texts. `memberCodes`
// are the member's answers coded like the candidates' (MemberAnswerCodes).
int MatchScore(const QByteArray &memberCodes, const QStringList &memberAnswers, const CandidateAnswers &candidate);
// A member's answer texts coded as the table codes a candidate's.
QByteArray MemberAnswerCodes(const QStringList &answers);

// Ranks the candidates of a member found with MemberStore::FindMember: the
// members of another sex who accept the member's age and whose age the
// member accepts, scored by equal answers, in the stored order, and sorted
// with QSort.
class MatchEngine {
public:
    explicit MatchEngine(MemberStore &store);

    // Nothing when the store failed (see MemberStore::lastProblem()).
    std::optional<MatchRanking> Rank(const MatchProfile &member);

    // The last search's results, sorted ascending by score.
    const MatchResults &Results() const { return m_results; }

private:
    MemberStore &m_store;
    MatchResults m_results;
};

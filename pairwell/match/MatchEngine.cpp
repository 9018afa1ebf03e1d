#include "pairwell/match/MatchEngine.h"

#include "pairwell/members/MemberDatabase.h"
#include "pairwell/members/MemberStore.h"
#include "pairwell/members/MemberValues.h"

#include <QElapsedTimer>
#include <functional>

namespace {

// A value as one line of the output. Other tools may store names or phones
// with line breaks; kept, they would split a row of the lists, of
// results.txt and of the printed report, and put the rows after it out of
// line.
QString OneLine(QString value)
{
    for (QChar &c : value) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return value;
}

} // namespace

QByteArray MemberAnswerCodes(const QStringList &answers)
{
    QByteArray codes(AnswerCount, MemberSchema::OtherAnswerCode);
    for (int k = 0; k < AnswerCount && k < answers.size(); ++k) {
        const QString &text = answers.at(k);
        if (text.isEmpty())
            codes[k] = MemberSchema::EmptyAnswerCode;
        else if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
            codes[k] = text.at(0).toLatin1();
    }
    return codes;
}

int MatchScore(const QByteArray &memberCodes, const QStringList &memberAnswers, const CandidateAnswers &candidate)
{
    int score = 0;
    if (!candidate.texts.isEmpty()) {
        for (int k = 0; k < AnswerCount; ++k)
            score += memberAnswers.value(k) == candidate.texts.value(k) ? 1 : 0;
        return score;
    }
    // A member's '?' stands for a text that is no digit and not empty, so
    // it never equals a candidate's digit or empty answer.
    const char *member = memberCodes.constData();
    const char *other = candidate.codes.constData();
    for (int k = 0; k < AnswerCount; ++k)
        score += member[k] == other[k] && member[k] != MemberSchema::OtherAnswerCode ? 1 : 0;
    return score;
}

MatchEngine::MatchEngine(MemberStore &store)
    : m_store(store)
{
}

std::optional<MatchRanking> MatchEngine::Rank(const MatchProfile &member)
{
    MatchRanking ranking;
    ranking.FirstName = TrimSpaces(member.FirstName);
    ranking.LastName = TrimSpaces(member.LastName);
    QList<qint64> scores;
    QElapsedTimer timer;
    timer.start();
    const QByteArray memberCodes = MemberAnswerCodes(member.Answers);
    // The n candidates in stored order, scored by `scoreOf`, sorted; the
    // positions of the best, from the top of the sorted results down.
    auto pickBest = [&](qsizetype n, const std::function<int(qsizetype)> &scoreOf) {
        QElapsedTimer step;
        step.start();
        m_results.assign(n, {});
        for (qsizetype i = 0; i < n; ++i)
            m_results[i] = {scoreOf(i), i};
        ranking.timings.scoring = step.nsecsElapsed();
        step.restart();
        if (n > 0)
            QSort(m_results, 0, n - 1);
        ranking.timings.sort = step.nsecsElapsed();

        QList<qsizetype> best;
        for (qsizetype row = n - 1; row >= 0 && best.size() < BestMatchCount; --row) {
            best.append(m_results[row].candidate);
            scores.append(m_results[row].score);
        }
        ranking.candidateCount = n;
        return best;
    };
    // A server scores the candidates itself and sends only the scores; the
    // sort, and so the order of equal scores, is the same for both engines.
    const auto contacts = m_store.ScoresInServer()
                              ? m_store.RankScoredCandidates(
                                  member.Age, member.Sex, member.AgeMin, member.AgeMax, member.Answers, memberCodes,
                                  [&](const QList<int> &scored) {
                                      return pickBest(scored.size(), [&](qsizetype i) { return scored.at(i); });
                                  })
                              : m_store.RankCandidates(member.Age, member.Sex, member.AgeMin, member.AgeMax,
                                                       [&](const QList<CandidateAnswers> &candidates) {
                                                           return pickBest(candidates.size(), [&](qsizetype i) {
                                                               return MatchScore(memberCodes, member.Answers,
                                                                                 candidates.at(i));
                                                           });
                                                       });
    ranking.timings.lookUp = timer.nsecsElapsed() - ranking.timings.scoring - ranking.timings.sort;
    if (!contacts) {
        m_results.clear();
        return std::nullopt;
    }
    for (qsizetype i = 0; i < contacts->size(); ++i) {
        const CandidateContact &contact = contacts->at(i);
        ranking.best.append({OneLine(contact.FirstName), OneLine(contact.LastName), QString::number(scores.at(i)),
                             OneLine(contact.HomePhone)});
    }
    return ranking;
}

/*
 * Reads and writes members of the People table for MemberStore. Each public operation opens its
 * own MemberConnection through lookUp or write. Both of these call start, which clears the last
 * problem and prepares the schema, and finish, which records any connection failure. write also
 * runs the work in one transaction between two RenewStaleKeys calls and turns the reached row
 * count into an outcome. Candidate search runs in stages inside one look-up: the other sex keys,
 * the rows passing the age tests, any answer texts the codes cannot tell, and then the contacts of
 * the rows that were ranked.
 */
#include "pairwell/members/MemberStore.h"

#include "pairwell/members/MemberValues.h"
#include "pairwell/members/PostgresDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <numeric>

namespace MemberBinding {

QVariant TextValue(const QString &text)
{
    return QVariant(text);
}

QVariant KeyValue(const QString &text)
{
    return QVariant(TextKey(text));
}

QVariant NumberValue(const QString &text)
{
    // Only the trimmed text is tested for emptiness and integer form, so " 42 " is bound as the
    // integer 42.
    const QString trimmed = TrimSpaces(text);
    // An empty text becomes a NULL typed as Double, so the bound parameter still carries a numeric
    // type.
    if (trimmed.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    // Whole numbers go in exactly, beyond the 15 digits a double keeps.
    bool whole = false;
    // For example, "30" parses as the integer 30, while "30.5" or "1e3" fails here and falls
    // through to NumericValue as a double.
    const qlonglong integer = trimmed.toLongLong(&whole);
    if (whole)
        return QVariant(integer);
    return QVariant(NumericValue(text));
}

QString AsText(const QVariant &value)
{
    // NULL reads back as the empty text, the counterpart of NumberValue binding NULL for an empty
    // text.
    if (value.isNull())
        return QString();
    // Doubles go through DecimalText instead of QVariant's own conversion, so numbers read back in
    // the program's decimal form.
    if (value.typeId() == QMetaType::Double)
        return DecimalText(value.toDouble());
    return value.toString();
}

} // namespace MemberBinding

using namespace MemberBinding;

QList<MemberField> MissingAgeValues(const QString &age, const QString &ageMin, const QString &ageMax)
{
    QList<MemberField> missing;
    // The array's order fixes the order of the result. For example, age "30", ageMin " " and
    // ageMax "" give [AgeMin, AgeMax].
    const QPair<MemberField, QString> values[] = {
        {MemberField::Age, age}, {MemberField::AgeMin, ageMin}, {MemberField::AgeMax, ageMax}};
    for (const auto &[field, text] : values) {
        if (TrimSpaces(text).isEmpty())
            missing.append(field);
    }
    return missing;
}

namespace {

QStringList trimmedValues(const Member &member)
{
    // insertMember pairs these values with MemberSchema::MemberColumns by position, so this list
    // must follow the same column order.
    QStringList values = MemberValueList(member);
    for (QString &value : values)
        value = TrimSpaces(value);
    return values;
}

MemberKey trimmedKey(const MemberKey &key)
{
    return {TrimSpaces(key.FirstName), TrimSpaces(key.LastName), TrimSpaces(key.HomePhone)};
}

// Every key comparison uses the key columns, never the columns as typed. bindKey supplies its
// three parameters in this same order.
const QString keyFilter = QStringLiteral("FirstNameKey = ? AND LastNameKey = ? AND HomePhoneKey = ?");

void bindKey(QSqlQuery &query, const MemberKey &key)
{
    query.addBindValue(KeyValue(key.FirstName));
    query.addBindValue(KeyValue(key.LastName));
    query.addBindValue(KeyValue(key.HomePhone));
}

// An answer as stored: the option's position, or nothing for an empty text.
QVariant answerValue(const QString &answer)
{
    const QString trimmed = TrimSpaces(answer);
    // An empty answer is bound as a NULL typed as LongLong, matching the integer type of filled
    // answers.
    if (trimmed.isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    // Half-way values round to even: "2.5" is stored as 2 and "3.5" as 4.
    return QVariant(static_cast<qlonglong>(RoundHalfEven(NumericValue(trimmed))));
}

bool memberExists(MemberConnection &connection, const MemberKey &key, bool *exists)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    // LIMIT 1 stops at the first matching row, because only existence matters here.
    connection.prepare(query, QStringLiteral("SELECT 1 FROM People WHERE ") + keyFilter + QStringLiteral(" LIMIT 1"));
    bindKey(query, key);
    if (!connection.exec(query))
        return false;
    *exists = query.next();
    return true;
}

bool deleteMember(MemberConnection &connection, const MemberKey &key, qint64 *deleted)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("DELETE FROM People WHERE ") + keyFilter);
    bindKey(query, key);
    if (!connection.exec(query))
        return false;
    *deleted = query.numRowsAffected();
    return true;
}

// One new row with the member's values trimmed and, when given, the answers.
// Its keys come from RenewStaleKeys, as for a row any program inserts.
bool insertMember(MemberConnection &connection, const Member &member, const QStringList *answers)
{
    const QStringList values = trimmedValues(member);
    const QStringList &columns = MemberSchema::MemberColumns();
    // Answer columns are added only when answers are given. Otherwise those columns get whatever
    // the insert leaves them.
    QStringList names = columns;
    if (answers)
        names.append(MemberSchema::AnswerColumns());
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));

    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("INSERT INTO People (") + names.join(QStringLiteral(", "))
                                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // Number columns are bound through NumberValue and all other columns as plain text.
    for (int i = 0; i < columns.size(); ++i) {
        if (MemberSchema::NumberColumns().contains(columns.at(i)))
            query.addBindValue(NumberValue(values.at(i)));
        else
            query.addBindValue(TextValue(values.at(i)));
    }
    // answers->value gives an empty text for any position past the list's end, so a short list
    // stores NULL for the missing answers.
    for (int n = 1; answers && n <= AnswerCount; ++n)
        query.addBindValue(answerValue(answers->value(n - 1)));
    // Success needs exactly one inserted row, not just a statement that ran.
    return connection.exec(query) && query.numRowsAffected() == 1;
}

bool setAnswer(MemberConnection &connection, int n, const QString &answer, const MemberKey &key, qint64 *reached)
{
    QSqlQuery query(connection.database());
    // The column name is built into the SQL text. SetAnswer has already limited n to
    // 1..AnswerCount before this runs.
    connection.prepare(query, QStringLiteral("UPDATE People SET ") + MemberSchema::AnswerColumn(n)
                                  + QStringLiteral(" = ? WHERE ") + keyFilter);
    query.addBindValue(answerValue(answer));
    bindKey(query, key);
    if (!connection.exec(query))
        return false;
    *reached = query.numRowsAffected();
    return true;
}

QStringList answersFrom(const QSqlQuery &query, int firstColumn)
{
    QStringList answers;
    answers.reserve(AnswerCount);
    // The answer columns are read as consecutive result columns starting at firstColumn.
    for (int i = 0; i < AnswerCount; ++i)
        answers.append(AsText(query.value(firstColumn + i)));
    return answers;
}

// The sex keys in the table other than `memberKey`, found by stepping
// through the index from key to key (a handful of steps, not a pass over
// the rows). Rows without a sex are nobody's candidates. The sex is checked
// trimmed when it is typed but stored as typed, so "F " and "f" are the
// same sex as "F": keys are compared without the spaces at their ends.
bool sexKeysBesides(MemberConnection &connection, const QString &memberKey, QStringList *keys)
{
    // For example, for a member with "F" and stored keys "F", "F " and "M", only "M" is kept.
    const QString memberSex = TrimSpaces(memberKey);
    QSqlQuery first(connection.database());
    QSqlQuery next(connection.database());
    first.setForwardOnly(true);
    next.setForwardOnly(true);
    if (!connection.prepare(first, QStringLiteral("SELECT min(SexKey) FROM People"))
        || !connection.prepare(next, QStringLiteral("SELECT min(SexKey) FROM People WHERE SexKey > ?")))
        return false;
    // The first pass uses the unconditioned minimum. Each later pass reuses the prepared `next`
    // query with the key just found, and the loop ends when the minimum comes back NULL.
    QSqlQuery *query = &first;
    for (;;) {
        if (!connection.exec(*query))
            return false;
        if (!query->next() || query->value(0).isNull())
            return true;
        const QString key = query->value(0).toString();
        // finish releases the current result before the same query is run again with a new bound
        // value.
        query->finish();
        if (TrimSpaces(key) != memberSex)
            keys->append(key);
        next.addBindValue(key);
        query = &next;
    }
}

// The rows of each sex in `sexes` that pass both age tests, with their
// answer codes, in stored order. The index holds all of it.
bool candidateAnswers(MemberConnection &connection, const QStringList &sexes, double age, double ageMin, double ageMax,
                      QList<CandidateAnswers> *candidates)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!connection.prepare(query, QStringLiteral("SELECT ") + MemberSchema::RowId()
                                       + QStringLiteral(", AnswerCodes FROM People WHERE SexKey = ? "
                                                        "AND AgeValue >= ? AND AgeValue <= ? "
                                                        "AND AgeMinValue <= ? AND AgeMaxValue >= ?")))
        return false;
    // The bind order follows the placeholders: the candidate's Age must lie between the member's
    // ageMin and ageMax, and the member's age must lie between the candidate's AgeMin and AgeMax.
    // For example, a member aged 30 seeking 25 to 35 gets a row aged 28 whose range is 20 to 40.
    for (const QString &sex : sexes) {
        query.addBindValue(sex);
        query.addBindValue(ageMin);
        query.addBindValue(ageMax);
        query.addBindValue(age);
        query.addBindValue(age);
        if (!connection.exec(query))
            return false;
        while (query.next())
            candidates->append({query.value(0).toLongLong(), query.value(1).toString().toLatin1(), {}});
        // Stepping through the result can fail without exec failing, so the error is checked after
        // the rows are read.
        if (query.lastError().isValid()) {
            connection.fail(query.lastError());
            return false;
        }
        query.finish();
    }
    // Each sex is queried separately, which groups the rows by sex. Sorting by row number restores
    // one stored order across all sexes.
    std::sort(candidates->begin(), candidates->end(),
              [](const CandidateAnswers &a, const CandidateAnswers &b) { return a.row < b.row; });
    return true;
}

bool codesTellAnswers(const QByteArray &codes)
{
    // Codes can stand for the answers only when there is one code per answer and none of them is
    // the "other" code.
    return codes.size() == AnswerCount && !codes.contains(MemberSchema::OtherAnswerCode);
}

// The answer texts of the candidates whose codes cannot tell them.
bool readOtherAnswers(MemberConnection &connection, QList<CandidateAnswers> *candidates)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    bool prepared = false;
    for (CandidateAnswers &candidate : *candidates) {
        if (codesTellAnswers(candidate.codes))
            continue;
        // The statement is prepared only when the first candidate needs its texts, so nothing is
        // prepared if every candidate's codes suffice.
        if (!prepared
            && !connection.prepare(
                query, QStringLiteral("SELECT ") + MemberSchema::AnswerColumns().join(QStringLiteral(", "))
                           + QStringLiteral(" FROM People WHERE ") + MemberSchema::RowId() + QStringLiteral(" = ?")))
            return false;
        prepared = true;
        query.addBindValue(candidate.row);
        if (!connection.exec(query))
            return false;
        // If the row is no longer found, texts stay empty and answerTexts falls back to the codes.
        if (query.next())
            candidate.texts = answersFrom(query, 0);
        query.finish();
    }
    return true;
}

bool readContacts(MemberConnection &connection, const QList<qint64> &rows, QList<CandidateContact> *contacts)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!connection.prepare(query, QStringLiteral("SELECT FirstName, LastName, HomePhone FROM People WHERE ")
                                       + MemberSchema::RowId() + QStringLiteral(" = ?")))
        return false;
    contacts->reserve(rows.size());
    for (qint64 row : rows) {
        query.addBindValue(row);
        if (!connection.exec(query))
            return false;
        CandidateContact contact;
        // A row that is not found still adds an empty contact, so the contacts stay aligned
        // position by position with `rows`.
        if (query.next())
            contact = {AsText(query.value(0)), AsText(query.value(1)), AsText(query.value(2))};
        contacts->append(contact);
        query.finish();
    }
    return true;
}

// A candidate's answers as texts: read, or told by the codes.
QStringList answerTexts(const CandidateAnswers &candidate)
{
    // Texts read by readOtherAnswers take precedence over the codes.
    if (!candidate.texts.isEmpty())
        return candidate.texts;
    QStringList texts;
    texts.reserve(AnswerCount);
    for (const char code : candidate.codes)
        texts.append(code == MemberSchema::EmptyAnswerCode ? QString() : QString(QLatin1Char(code)));
    return texts;
}

} // namespace

MemberStore::MemberStore(QString databasePath)
    : m_path(std::move(databasePath))
{
}

bool MemberStore::start(MemberConnection &connection)
{
    // The problem is cleared first, so failed() reports only the operation now running.
    m_problem = {};
    if (connection.isOpen() && connection.prepareSchema())
        return true;
    // A connection that did not open, or whose schema could not be prepared, still passes through
    // finish so that its problem is recorded.
    finish(connection);
    return false;
}

void MemberStore::finish(MemberConnection &connection)
{
    if (connection.failed())
        m_problem = connection.problem();
}

bool MemberStore::lookUp(const std::function<bool(MemberConnection &)> &work)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    // Both the work's result and any connection failure count: finish records the failure even
    // when work returned true.
    const bool done = LookUpByKeys(connection, [&] { return work(connection); });
    finish(connection);
    return done;
}

bool MemberStore::write(const std::function<bool(MemberConnection &, qint64 *)> &work)
{
    MemberConnection connection(m_path);
    if (!start(connection)) {
        m_outcome = WriteOutcome::Failed;
        return false;
    }
    qint64 reached = 0;
    // Keys are renewed before the work compares on them and after it, for
    // the names it wrote.
    const bool done = connection.begin() && RenewStaleKeys(connection) && work(connection, &reached)
                      && RenewStaleKeys(connection) && connection.commit();
    if (!done)
        connection.rollback();
    finish(connection);
    if (!done)
        m_outcome = WriteOutcome::Failed;
    else
        m_outcome = reached > 0 ? WriteOutcome::Written : WriteOutcome::MemberGone;
    return m_outcome == WriteOutcome::Written;
}

int MemberStore::CountMembers(int upTo)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return 0;
    QSqlQuery query(connection.database());
    // A negative upTo, the default, counts every row that has a last name.
    if (upTo < 0) {
        connection.prepare(query, QStringLiteral("Select count(LastName) from People"));
    } else {
        // The same count, stopped early: a large table is not read through.
        connection.prepare(
            query, QStringLiteral("SELECT count(LastName) FROM "
                                  "(SELECT LastName FROM People WHERE LastName IS NOT NULL LIMIT ?) AS Counted"));
        query.addBindValue(upTo);
    }
    int count = 0;
    if (connection.exec(query) && query.next())
        count = static_cast<int>(NumericValue(AsText(query.value(0))));
    finish(connection);
    return count;
}

std::optional<MatchProfile> MemberStore::FindMember(const QString &firstName, const QString &lastName,
                                                    const QString &homePhone)
{
    std::optional<MatchProfile> found;
    lookUp([&](MemberConnection &connection) {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        connection.prepare(query, QStringLiteral("SELECT FirstName, LastName, Sex, AgeMin, AgeMax, ")
                                      + MemberSchema::AnswerColumns().join(QStringLiteral(", "))
                                      + QStringLiteral(", Age FROM People WHERE ") + keyFilter
                                      + QStringLiteral(" ORDER BY ") + MemberSchema::RowId()
                                      + QStringLiteral(" LIMIT 1"));
        bindKey(query, {firstName, lastName, homePhone});
        if (!connection.exec(query))
            return false;
        if (query.next()) {
            // Age is the last selected column, after the five leading columns and the answer
            // columns that start at index 5, so it is read at index 55. AgeMin and AgeMax are at 3
            // and 4.
            found = MatchProfile{AsText(query.value(0)), AsText(query.value(1)), AsText(query.value(2)),
                                 AsText(query.value(3)), AsText(query.value(4)), AsText(query.value(55)),
                                 answersFrom(query, 5)};
        }
        return true;
    });
    // On failure, any row already found is discarded and nothing is returned.
    if (failed())
        return std::nullopt;
    return found;
}

QList<Candidate> MemberStore::FindCandidates(const QString &age, const QString &sex, const QString &ageMin,
                                             const QString &ageMax)
{
    QList<CandidateAnswers> answers;
    // The callback keeps a copy of the candidates and asks for every position in order, so
    // contacts->at(i) belongs to answers.at(i).
    const auto contacts = RankCandidates(age, sex, ageMin, ageMax, [&](const QList<CandidateAnswers> &found) {
        answers = found;
        QList<qsizetype> all(found.size());
        std::iota(all.begin(), all.end(), 0);
        return all;
    });
    // A failed look-up gives an empty list, the same as having no candidates.
    if (!contacts)
        return {};
    QList<Candidate> candidates;
    candidates.reserve(answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const CandidateContact &contact = contacts->at(i);
        candidates.append({contact.FirstName, contact.LastName, answerTexts(answers.at(i)), contact.HomePhone});
    }
    return candidates;
}

std::optional<QList<CandidateContact>> MemberStore::RankCandidates(const QString &age, const QString &sex,
                                                                   const QString &ageMin, const QString &ageMax,
                                                                   const CandidateRanking &rank)
{
    QList<CandidateContact> contacts;
    lookUp([&](MemberConnection &connection) {
        QStringList otherSexes;
        QList<CandidateAnswers> candidates;
        // A missing age or age limit satisfies no bound: such a member has
        // no candidate, as such a row is nobody's candidate.
        if (!MissingAgeValues(age, ageMin, ageMax).isEmpty()) {
            rank(candidates);
            return true;
        }
        if (!sexKeysBesides(connection, TextKey(sex), &otherSexes)
            || !candidateAnswers(connection, otherSexes, NumericValue(age), NumericValue(ageMin), NumericValue(ageMax),
                                 &candidates)
            || !readOtherAnswers(connection, &candidates))
            return false;
        // rank's positions index `candidates`, and the contacts are read in the order rank
        // returned them.
        const QList<qsizetype> wanted = rank(candidates);
        QList<qint64> rows;
        rows.reserve(wanted.size());
        for (qsizetype position : wanted)
            rows.append(candidates.at(position).row);
        return readContacts(connection, rows, &contacts);
    });
    if (failed())
        return std::nullopt;
    return contacts;
}

std::optional<QList<CandidateContact>>
MemberStore::RankScoredCandidates(const QString &age, const QString &sex, const QString &ageMin, const QString &ageMax,
                                  const QStringList &answers, const QByteArray &codes, const ScoreRanking &rank)
{
    // Only a server database can run PostgresDatabase::ScoreCandidates, so this must be called
    // only when ScoresInServer() is true.
    Q_ASSERT(ScoresInServer());
    QList<CandidateContact> contacts;
    lookUp([&](MemberConnection &connection) {
        QStringList otherSexes;
        QList<qint64> rows;
        QList<int> scores;
        if (!MissingAgeValues(age, ageMin, ageMax).isEmpty()) {
            rank(scores);
            return true;
        }
        if (!sexKeysBesides(connection, TextKey(sex), &otherSexes))
            return false;
        // With no other sex in the table, the server is not asked, and rank gets an empty score
        // list.
        if (!otherSexes.isEmpty()
            && !PostgresDatabase::ScoreCandidates(connection, otherSexes, NumericValue(age), NumericValue(ageMin),
                                                  NumericValue(ageMax), answers, codes, &rows, &scores))
            return false;
        const QList<qsizetype> wanted = rank(scores);
        QList<qint64> chosen;
        chosen.reserve(wanted.size());
        // `rows` and `scores` are filled together by ScoreCandidates, so a position in `scores`
        // also indexes `rows`.
        for (qsizetype position : wanted)
            chosen.append(rows.at(position));
        return readContacts(connection, chosen, &contacts);
    });
    if (failed())
        return std::nullopt;
    return contacts;
}

bool MemberStore::MemberExists(const MemberKey &key)
{
    bool exists = false;
    // The key is trimmed at its ends before bindKey converts each part to its key value.
    lookUp([&](MemberConnection &connection) { return memberExists(connection, trimmedKey(key), &exists); });
    // A failed look-up reports false, the same as a member who is absent.
    return exists && !failed();
}

bool MemberStore::DeleteMember(const MemberKey &key)
{
    return write([&](MemberConnection &connection, qint64 *reached) {
        return deleteMember(connection, trimmedKey(key), reached);
    });
}

bool MemberStore::InsertMember(const Member &member)
{
    return write([&](MemberConnection &connection, qint64 *reached) {
        *reached = 1;
        return insertMember(connection, member, nullptr);
    });
}

bool MemberStore::SetAnswer(int n, const QString &answer, const MemberKey &key)
{
    // An n outside 1..AnswerCount returns false without opening a connection and leaves
    // lastOutcome() unchanged.
    if (n < 1 || n > AnswerCount)
        return false;
    return write([&](MemberConnection &connection, qint64 *reached) {
        return setAnswer(connection, n, answer, trimmedKey(key), reached);
    });
}

bool MemberStore::AddMember(const Member &member, const QStringList &answers)
{
    return write([&](MemberConnection &connection, qint64 *reached) {
        // The key is trimmed in the same way insertMember trims the values, so the delete finds
        // the rows the new row would duplicate.
        const MemberKey key = trimmedKey({member.FirstName, member.LastName, member.HomePhone});
        qint64 replaced = 0;
        *reached = 1;
        return deleteMember(connection, key, &replaced) && insertMember(connection, member, &answers);
    });
}

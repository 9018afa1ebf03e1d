#include "pairwell/members/MemberStore.h"

#include "pairwell/members/MemberValues.h"

#include <QSqlQuery>
#include <QVariant>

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
    if (TrimSpaces(text).isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    return QVariant(NumericValue(text));
}

QString AsText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return DecimalText(value.toDouble());
    return value.toString();
}

} // namespace MemberBinding

using namespace MemberBinding;

namespace {

QStringList trimmedValues(const Member &member)
{
    QStringList values = MemberValueList(member);
    for (QString &value : values)
        value = TrimSpaces(value);
    return values;
}

MemberKey trimmedKey(const MemberKey &key)
{
    return {TrimSpaces(key.FirstName), TrimSpaces(key.LastName), TrimSpaces(key.HomePhone)};
}

const QString keyFilter = QStringLiteral("FirstNameKey = ? AND LastNameKey = ? AND HomePhoneKey = ?");

void bindKey(QSqlQuery &query, const MemberKey &key)
{
    query.addBindValue(KeyValue(key.FirstName));
    query.addBindValue(KeyValue(key.LastName));
    query.addBindValue(KeyValue(key.HomePhone));
}

bool memberExists(MemberConnection &connection, const MemberKey &key, bool *exists)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("SELECT 1 FROM People WHERE ") + keyFilter + QStringLiteral(" LIMIT 1"));
    bindKey(query, key);
    if (!connection.exec(query))
        return false;
    *exists = query.next();
    return true;
}

bool deleteMember(MemberConnection &connection, const MemberKey &key)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("DELETE FROM People WHERE ") + keyFilter);
    bindKey(query, key);
    return connection.exec(query);
}

bool insertMember(MemberConnection &connection, const Member &member)
{
    const QStringList values = trimmedValues(member);
    const QStringList &columns = MemberSchema::MemberColumns();
    QStringList names = columns;
    for (const QString &column : MemberSchema::KeyedColumns())
        names.append(MemberSchema::KeyColumn(column));
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append(QStringLiteral("?"));

    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("INSERT INTO People (") + names.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (int i = 0; i < columns.size(); ++i) {
        if (MemberSchema::NumberColumns().contains(columns.at(i)))
            query.addBindValue(NumberValue(values.at(i)));
        else
            query.addBindValue(TextValue(values.at(i)));
    }
    for (const QString &column : MemberSchema::KeyedColumns())
        query.addBindValue(KeyValue(values.at(columns.indexOf(column))));
    return connection.exec(query);
}

bool setAnswer(MemberConnection &connection, int n, const QString &answer, const MemberKey &key)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("UPDATE People SET ") + MemberSchema::AnswerColumn(n)
                  + QStringLiteral(" = ? WHERE ") + keyFilter);
    const QString trimmed = TrimSpaces(answer);
    query.addBindValue(trimmed.isEmpty() ? QVariant(QMetaType(QMetaType::LongLong))
                                         : QVariant(static_cast<qlonglong>(RoundHalfEven(NumericValue(trimmed)))));
    bindKey(query, key);
    return connection.exec(query);
}

QStringList answersFrom(const QSqlQuery &query, int firstColumn)
{
    QStringList answers;
    answers.reserve(AnswerCount);
    for (int i = 0; i < AnswerCount; ++i)
        answers.append(AsText(query.value(firstColumn + i)));
    return answers;
}

} // namespace

MemberStore::MemberStore(QString databasePath)
    : m_path(std::move(databasePath))
{
}

bool MemberStore::start(MemberConnection &connection)
{
    m_problem = {};
    if (connection.isOpen())
        return true;
    finish(connection);
    return false;
}

void MemberStore::finish(MemberConnection &connection)
{
    if (connection.failed())
        m_problem = connection.problem();
}

int MemberStore::CountMembers()
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return 0;
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("Select count(LastName) from People"));
    int count = 0;
    if (connection.exec(query) && query.next())
        count = static_cast<int>(NumericValue(AsText(query.value(0))));
    finish(connection);
    return count;
}

std::optional<MatchProfile> MemberStore::FindMember(const QString &firstName, const QString &lastName,
                                                    const QString &homePhone)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return std::nullopt;
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    connection.prepare(query, QStringLiteral("SELECT FirstName, LastName, Sex, AgeMin, AgeMax, ")
                  + MemberSchema::AnswerColumns().join(QStringLiteral(", "))
                  + QStringLiteral(", Age FROM People WHERE ") + keyFilter
                  + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    bindKey(query, {firstName, lastName, homePhone});
    std::optional<MatchProfile> found;
    if (connection.exec(query) && query.next()) {
        found = MatchProfile{AsText(query.value(0)), AsText(query.value(1)), AsText(query.value(2)),
                             AsText(query.value(3)), AsText(query.value(4)), AsText(query.value(55)),
                             answersFrom(query, 5)};
    }
    finish(connection);
    return found;
}

QList<Candidate> MemberStore::FindCandidates(const QString &age, const QString &sex, const QString &ageMin,
                                             const QString &ageMax)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return {};
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    connection.prepare(query, QStringLiteral("SELECT FirstName, LastName, ")
                  + MemberSchema::AnswerColumns().join(QStringLiteral(", "))
                  + QStringLiteral(", HomePhone FROM People WHERE AgeMin <= ? AND AgeMax >= ? "
                                   "AND SexKey <> ? AND Age >= ? AND Age <= ?"));
    const double memberAge = NumericValue(age);
    query.addBindValue(memberAge);
    query.addBindValue(memberAge);
    query.addBindValue(KeyValue(sex));
    query.addBindValue(NumericValue(ageMin));
    query.addBindValue(NumericValue(ageMax));
    QList<Candidate> candidates;
    if (connection.exec(query)) {
        while (query.next()) {
            candidates.append(Candidate{AsText(query.value(0)), AsText(query.value(1)), answersFrom(query, 2),
                                        AsText(query.value(52))});
        }
        if (query.lastError().isValid())
            connection.fail(query.lastError());
    }
    finish(connection);
    if (failed())
        return {};
    return candidates;
}

bool MemberStore::MemberExists(const MemberKey &key)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    bool exists = false;
    memberExists(connection, trimmedKey(key), &exists);
    finish(connection);
    return exists;
}

bool MemberStore::DeleteMember(const MemberKey &key)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    const bool done = deleteMember(connection, trimmedKey(key));
    finish(connection);
    return done;
}

bool MemberStore::InsertMember(const Member &member)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    const bool done = insertMember(connection, member);
    finish(connection);
    return done;
}

bool MemberStore::SetAnswer(int n, const QString &answer, const MemberKey &key)
{
    if (n < 1 || n > AnswerCount)
        return false;
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    const bool done = setAnswer(connection, n, answer, trimmedKey(key));
    finish(connection);
    return done;
}

bool MemberStore::AddMember(const Member &member, const QStringList &answers)
{
    MemberConnection connection(m_path);
    if (!start(connection))
        return false;
    const MemberKey key = trimmedKey({member.FirstName, member.LastName, member.HomePhone});
    bool exists = false;
    bool done = connection.begin() && memberExists(connection, key, &exists)
        && (!exists || deleteMember(connection, key)) && insertMember(connection, member);
    for (int n = 1; done && n <= AnswerCount; ++n)
        done = setAnswer(connection, n, answers.value(n - 1), key);
    done = done && connection.commit();
    if (!done)
        connection.rollback();
    finish(connection);
    return done;
}

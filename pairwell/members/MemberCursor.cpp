#include "pairwell/members/MemberCursor.h"

#include "pairwell/members/MemberStore.h"

#include <QSqlQuery>
#include <QVariant>

using namespace MemberBinding;

MemberCursor::MemberCursor(QString databasePath)
    : m_path(std::move(databasePath))
{
}

void MemberCursor::setDatabasePath(const QString &databasePath)
{
    m_path = databasePath;
    m_rowId = -1;
}

bool MemberCursor::recordFailure(MemberConnection &connection)
{
    if (connection.failed())
        m_problem = connection.problem();
    return !connection.failed();
}

bool MemberCursor::seek(const QString &statement, const QVariantList &values)
{
    m_problem = {};
    MemberConnection connection(m_path);
    if (!connection.isOpen())
        return recordFailure(connection);
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    connection.prepare(query, statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!connection.exec(query))
        return recordFailure(connection);
    if (!query.next())
        return false;
    m_rowId = query.value(0).toLongLong();
    return true;
}

bool MemberCursor::MoveFirst()
{
    const bool found = seek(QStringLiteral("SELECT rowid FROM People ORDER BY rowid LIMIT 1"), {});
    if (!found && !failed())
        m_rowId = -1; // empty table
    return found;
}

bool MemberCursor::MoveLast()
{
    const bool found = seek(QStringLiteral("SELECT rowid FROM People ORDER BY rowid DESC LIMIT 1"), {});
    if (!found && !failed())
        m_rowId = -1;
    return found;
}

bool MemberCursor::MoveNext()
{
    if (!hasRow())
        return MoveFirst();
    return seek(QStringLiteral("SELECT rowid FROM People WHERE rowid > ? ORDER BY rowid LIMIT 1"), {m_rowId});
}

bool MemberCursor::MovePrevious()
{
    if (!hasRow())
        return MoveFirst();
    return seek(QStringLiteral("SELECT rowid FROM People WHERE rowid < ? ORDER BY rowid DESC LIMIT 1"),
                {m_rowId});
}

bool MemberCursor::FindFirst(const QString &lastName)
{
    return seek(QStringLiteral("SELECT rowid FROM People WHERE LastNameKey = ? ORDER BY rowid LIMIT 1"),
                {KeyValue(lastName)});
}

bool MemberCursor::FindNext(const QString &lastName)
{
    return seek(QStringLiteral("SELECT rowid FROM People WHERE LastNameKey = ? AND rowid > ? "
                               "ORDER BY rowid LIMIT 1"),
                {KeyValue(lastName), m_rowId});
}

bool MemberCursor::DeleteCurrent()
{
    m_problem = {};
    if (!hasRow())
        return false;
    MemberConnection connection(m_path);
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("DELETE FROM People WHERE rowid = ?"));
    query.addBindValue(m_rowId);
    if (!connection.isOpen() || !connection.exec(query))
        return recordFailure(connection);
    m_rowId = -1;
    return true;
}

bool MemberCursor::WriteBack(const Member &member)
{
    m_problem = {};
    if (!hasRow())
        return false;
    const QStringList values = MemberValueList(member);
    const QStringList &columns = MemberSchema::MemberColumns();
    QStringList assignments;
    QVariantList bound;
    for (int i = 0; i < columns.size(); ++i) {
        assignments.append(columns.at(i) + QStringLiteral(" = ?"));
        bound.append(MemberSchema::NumberColumns().contains(columns.at(i)) ? NumberValue(values.at(i))
                                                                            : TextValue(values.at(i)));
    }
    for (const QString &column : MemberSchema::KeyedColumns()) {
        assignments.append(MemberSchema::KeyColumn(column) + QStringLiteral(" = ?"));
        bound.append(KeyValue(values.at(columns.indexOf(column))));
    }
    MemberConnection connection(m_path);
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("UPDATE People SET ") + assignments.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE rowid = ?"));
    for (const QVariant &value : bound)
        query.addBindValue(value);
    query.addBindValue(m_rowId);
    if (!connection.isOpen() || !connection.exec(query))
        return recordFailure(connection);
    return true;
}

std::optional<Member> MemberCursor::Current()
{
    m_problem = {};
    if (!hasRow())
        return std::nullopt;
    MemberConnection connection(m_path);
    if (!connection.isOpen()) {
        recordFailure(connection);
        return std::nullopt;
    }
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    connection.prepare(query, QStringLiteral("SELECT ") + MemberSchema::MemberColumns().join(QStringLiteral(", "))
                  + QStringLiteral(" FROM People WHERE rowid = ?"));
    query.addBindValue(m_rowId);
    if (!connection.exec(query)) {
        recordFailure(connection);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    QStringList values;
    for (int i = 0; i < MemberSchema::MemberColumns().size(); ++i)
        values.append(AsText(query.value(i)));
    return MemberFromValueList(values);
}

/*
 * Holds a position in People as a rowid plus its RowTag and re-queries the table on every call,
 * each call opening its own MemberConnection and preparing the schema first. Moves and last-name
 * finds go through seek, which takes the one (rowid, RowTag) a positioning query yields. Current
 * records the row's tag and values in m_read. Writes go through writeChecked: in one write
 * transaction it re-reads the row locked, compares it with what was read, runs the write, renews
 * stale keys and commits. After a WriteBack the row is read again, so the next write is checked
 * against what is stored now.
 */
#include "pairwell/members/MemberCursor.h"

#include "pairwell/members/MemberStore.h"

#include <QSqlQuery>

using namespace MemberBinding;

namespace {

// Equal values of the same kind; the text "30" and the number 30 differ.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // A null equals only a null. Otherwise type and value must both agree, so a row another
    // program rewrote with the integer 30 where the text "30" stood counts as changed.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

bool sameValues(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (!sameValue(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

struct StoredRow {
    QVariant tag;
    QVariantList values; // the thirteen member columns
};

// The row `rowId` as stored now; nothing when there is none. False when
// the database fails. `lock`: within a write transaction, the row stays as
// read until the transaction ends.
bool readRow(MemberConnection &connection, qint64 rowId, std::optional<StoredRow> *row, bool lock = false)
{
    // The tag is column 0 and the thirteen member columns follow in MemberColumns order, so member
    // column i is read from 1 + i. With `lock`, the connection's row-lock clause is appended; on a
    // file that clause is empty.
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    connection.prepare(query, QStringLiteral("SELECT %1, ").arg(MemberSchema::RowTag())
                                  + MemberSchema::MemberColumns().join(QStringLiteral(", "))
                                  + QStringLiteral(" FROM People WHERE %1 = ?").arg(MemberSchema::RowId())
                                  + (lock ? connection.rowLockClause() : QString()));
    query.addBindValue(rowId);
    if (!connection.exec(query))
        return false;
    // The out value is cleared first, so a missing row gives an empty optional with a true result;
    // only a database error returns false.
    row->reset();
    if (query.next()) {
        StoredRow stored{query.value(0), {}};
        for (int i = 0; i < MemberSchema::MemberColumns().size(); ++i)
            stored.values.append(query.value(1 + i));
        *row = stored;
    }
    return true;
}

} // namespace

MemberCursor::MemberCursor(QString databasePath)
    : m_path(std::move(databasePath))
{
}

void MemberCursor::setDatabasePath(const QString &databasePath)
{
    m_path = databasePath;
    // The position, tag and values belong to the old database, so all are forgotten.
    m_rowId = -1;
    m_rowTag = QVariant();
    m_read.reset();
}

bool MemberCursor::recordFailure(MemberConnection &connection)
{
    // Only a failed connection overwrites m_problem; the result is false then and true otherwise.
    if (connection.failed())
        m_problem = connection.problem();
    return !connection.failed();
}

bool MemberCursor::seek(const QString &statement, const QVariantList &values, bool byKeys)
{
    // Cleared first, so failed() afterwards speaks for this call only.
    m_problem = {};
    MemberConnection connection(m_path);
    if (!connection.isOpen() || !connection.prepareSchema())
        return recordFailure(connection);
    std::optional<QPair<qint64, QVariant>> found;
    auto lookUp = [&] {
        QSqlQuery query(connection.database());
        query.setForwardOnly(true);
        connection.prepare(query, statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!connection.exec(query))
            return false;
        if (query.next())
            found = qMakePair(query.value(0).toLongLong(), query.value(1));
        return true;
    };
    // Key look-ups run inside LookUpByKeys, which first renews keys that other programs' writes
    // marked stale, so LastNameKey comparisons see those rows.
    if (!(byKeys ? LookUpByKeys(connection, lookUp) : lookUp()))
        return recordFailure(connection);
    // Not found without a failure: the position is left as it was, and callers tell the two cases
    // apart with failed().
    if (!found)
        return false;
    m_rowId = found->first;
    m_rowTag = found->second;
    // The values read belonged to the previous row. Until Current runs again, a write checks only
    // the tag, and WriteBack sets every column.
    m_read.reset();
    return true;
}

namespace {

// "SELECT rowid, RowTag FROM People <rest>", where %1 in `rest` stands for
// the row number.
QString positionQuery(const QString &rest)
{
    // Example: rest "WHERE %1 > ? ORDER BY %1 LIMIT 1" gives "SELECT rowid, RowTag FROM People
    // WHERE rowid > ? ORDER BY rowid LIMIT 1".
    return QStringLiteral("SELECT %1, %2 FROM People ").arg(MemberSchema::RowId(), MemberSchema::RowTag())
           + rest.arg(MemberSchema::RowId());
}

} // namespace

bool MemberCursor::MoveFirst()
{
    const bool found = seek(positionQuery(QStringLiteral("ORDER BY %1 LIMIT 1")), {});
    // Nothing found and no failure means the table is empty. Unlike the other moves, this one then
    // drops the position.
    if (!found && !failed())
        m_rowId = -1; // empty table
    return found;
}

bool MemberCursor::MoveLast()
{
    const bool found = seek(positionQuery(QStringLiteral("ORDER BY %1 DESC LIMIT 1")), {});
    if (!found && !failed())
        m_rowId = -1;
    return found;
}

bool MemberCursor::MoveNext()
{
    // With no current row, both directions start at the first row.
    if (!hasRow())
        return MoveFirst();
    // Past the last row nothing is found, so the cursor stays on the last row.
    return seek(positionQuery(QStringLiteral("WHERE %1 > ? ORDER BY %1 LIMIT 1")), {m_rowId});
}

bool MemberCursor::MovePrevious()
{
    if (!hasRow())
        return MoveFirst();
    return seek(positionQuery(QStringLiteral("WHERE %1 < ? ORDER BY %1 DESC LIMIT 1")), {m_rowId});
}

bool MemberCursor::FindFirst(const QString &lastName)
{
    // The name is put in key form with KeyValue to compare against LastNameKey, the column the
    // People_LastName index covers.
    return seek(positionQuery(QStringLiteral("WHERE LastNameKey = ? ORDER BY %1 LIMIT 1")), {KeyValue(lastName)}, true);
}

bool MemberCursor::FindNext(const QString &lastName)
{
    return seek(positionQuery(QStringLiteral("WHERE LastNameKey = ? AND %1 > ? ORDER BY %1 LIMIT 1")),
                {KeyValue(lastName), m_rowId}, true);
}

WriteOutcome MemberCursor::checkRow(MemberConnection &connection, QVariantList *stored)
{
    std::optional<StoredRow> row;
    // A locked read inside the write transaction, so the row cannot change between this check and
    // the write.
    if (!readRow(connection, m_rowId, &row, true))
        return WriteOutcome::Failed;
    // No row, or a new one in the place of the one read.
    if (!row || !sameValue(row->tag, m_rowTag))
        return WriteOutcome::MemberGone;
    *stored = row->values;
    // Without m_read (moved but never read) only the tag is checked.
    if (m_read && !sameValues(*m_read, row->values))
        return WriteOutcome::ChangedMeanwhile;
    return WriteOutcome::Written;
}

bool MemberCursor::writeChecked(const std::function<bool(MemberConnection &, const QVariantList &)> &work)
{
    m_problem = {};
    // Preset to Failed so an early return after a database error reports that.
    m_outcome = WriteOutcome::Failed;
    if (!hasRow()) {
        m_outcome = WriteOutcome::MemberGone;
        return false;
    }
    MemberConnection connection(m_path);
    if (!connection.isOpen() || !connection.prepareSchema() || !connection.begin())
        return recordFailure(connection);
    QVariantList stored;
    m_outcome = checkRow(connection, &stored);
    // Taking the stored values as read means repeating the same call passes the check and writes
    // over the other program's change.
    if (m_outcome == WriteOutcome::ChangedMeanwhile)
        m_read = stored;
    // Check, work, renewal of keys marked by edited key columns, then commit; any step returning
    // false rolls the whole transaction back.
    if (m_outcome != WriteOutcome::Written || !work(connection, stored) || !RenewStaleKeys(connection)
        || !connection.commit()) {
        connection.rollback();
        // A database error outranks the outcome checkRow gave; a MemberGone without an error stays
        // MemberGone.
        if (connection.failed())
            m_outcome = WriteOutcome::Failed;
        recordFailure(connection);
        return false;
    }
    return true;
}

bool MemberCursor::DeleteCurrent()
{
    const bool deleted = writeChecked([this](MemberConnection &connection, const QVariantList &) {
        QSqlQuery query(connection.database());
        connection.prepare(query, QStringLiteral("DELETE FROM People WHERE %1 = ?").arg(MemberSchema::RowId()));
        query.addBindValue(m_rowId);
        return connection.exec(query);
    });
    if (deleted) {
        // With the position cleared, a later MoveNext or MovePrevious starts from the first row.
        m_rowId = -1;
        m_rowTag = QVariant();
        m_read.reset();
    }
    return deleted;
}

bool MemberCursor::WriteBack(const Member &member)
{
    return writeChecked([&](MemberConnection &connection, const QVariantList &stored) {
        const QStringList values = MemberValueList(member);
        const QStringList &columns = MemberSchema::MemberColumns();
        QStringList assignments;
        QVariantList bound;
        for (int i = 0; i < columns.size(); ++i) {
            // A value shown and left alone stays exactly as stored.
            if (m_read && AsText(stored.at(i)) == values.at(i))
                continue;
            assignments.append(columns.at(i) + QStringLiteral(" = ?"));
            // Only values that differ from those stored are set. Example: if only Age went from
            // "30" to "31", the statement is "UPDATE People SET Age = ? WHERE rowid = ?".
            bound.append(MemberSchema::NumberColumns().contains(columns.at(i)) ? NumberValue(values.at(i))
                                                                               : TextValue(values.at(i)));
        }
        // When nothing differs no UPDATE runs, but the row is still re-read below.
        if (!assignments.isEmpty()) {
            QSqlQuery query(connection.database());
            connection.prepare(query, QStringLiteral("UPDATE People SET ") + assignments.join(QStringLiteral(", "))
                                          + QStringLiteral(" WHERE %1 = ?").arg(MemberSchema::RowId()));
            for (const QVariant &value : bound)
                query.addBindValue(value);
            query.addBindValue(m_rowId);
            if (!connection.exec(query))
                return false;
        }
        // What is stored now is what the next write is checked against.
        std::optional<StoredRow> written;
        if (!readRow(connection, m_rowId, &written))
            return false;
        m_read = written ? written->values : QVariantList();
        return true;
    });
}

namespace {

Member memberFromStored(const QVariantList &stored)
{
    QStringList values;
    // Each stored value is turned to text in MemberColumns order, the order MemberFromValueList
    // expects.
    for (const QVariant &value : stored)
        values.append(AsText(value));
    return MemberFromValueList(values);
}

} // namespace

std::optional<Member> MemberCursor::StoredMember() const
{
    if (!m_read)
        return std::nullopt;
    return memberFromStored(*m_read);
}

std::optional<Member> MemberCursor::Current()
{
    m_problem = {};
    if (!hasRow())
        return std::nullopt;
    MemberConnection connection(m_path);
    std::optional<StoredRow> row;
    if (!connection.isOpen() || !connection.prepareSchema() || !readRow(connection, m_rowId, &row)) {
        recordFailure(connection);
        return std::nullopt;
    }
    // The row is gone: the values are dropped but the position is kept, so a later write reports
    // MemberGone.
    if (!row) {
        m_read.reset();
        return std::nullopt;
    }
    // Writes are checked against the row as shown from here on, even if
    // another row took this one's place since the cursor moved here.
    m_rowTag = row->tag;
    m_read = row->values;
    return memberFromStored(row->values);
}

#include "pairwell/members/MemberDatabase.h"

#include "pairwell/members/MemberValues.h"
#include "pairwell/members/PostgresDatabase.h"
#include "platform/ProgramFolder.h"

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <limits>

namespace MemberSchema {

const QStringList &MemberColumns()
{
    static const QStringList columns = {
        QStringLiteral("FirstName"),    QStringLiteral("LastName"),     QStringLiteral("HomePhone"),
        QStringLiteral("HomeAddress1"), QStringLiteral("HomeAddress2"), QStringLiteral("WorkAddress1"),
        QStringLiteral("WorkAddress2"), QStringLiteral("WorkAddress3"), QStringLiteral("WorkPhone"),
        QStringLiteral("Age"),          QStringLiteral("Sex"),          QStringLiteral("AgeMin"),
        QStringLiteral("AgeMax")};
    return columns;
}

const QStringList &AnswerColumns()
{
    static const QStringList columns = [] {
        QStringList list;
        for (int n = 1; n <= 50; ++n)
            list.append(QStringLiteral("Answer%1").arg(n));
        return list;
    }();
    return columns;
}

const QStringList &NumberColumns()
{
    static const QStringList columns = {QStringLiteral("Age"), QStringLiteral("AgeMin"), QStringLiteral("AgeMax")};
    return columns;
}

const QStringList &KeyedColumns()
{
    static const QStringList columns = {QStringLiteral("FirstName"), QStringLiteral("LastName"),
                                        QStringLiteral("HomePhone"), QStringLiteral("Sex")};
    return columns;
}

QString KeyColumn(const QString &column)
{
    return column + QStringLiteral("Key");
}

QString AnswerColumn(int n)
{
    Q_ASSERT(n >= 1 && n <= 50);
    return AnswerColumns().at(n - 1);
}

const QStringList &MatchColumns()
{
    static const QStringList columns = {QStringLiteral("AgeValue"), QStringLiteral("AgeMinValue"),
                                        QStringLiteral("AgeMaxValue"), QStringLiteral("AnswerCodes")};
    return columns;
}

const QString &RowId()
{
    static const QString column = QStringLiteral("rowid");
    return column;
}

const QString &RowTag()
{
    static const QString column = QStringLiteral("RowTag");
    return column;
}

} // namespace MemberSchema

namespace {

QAtomicInteger<quint64> g_connectionCounter;

// SQLite's primary result codes that staff can do something about.
enum SqliteCode {
    Busy = 5,
    Locked = 6,
    NoMemory = 7,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADatabase = 26
};

} // namespace

QString DescribeError(const QSqlError &error)
{
    const QString engineText = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    QString meaning;
    if (numeric) {
        switch (code) {
        case NotADatabase:
        case Corrupt:
            meaning = QStringLiteral("The file is not a member database, or it is damaged.");
            break;
        case ReadOnly:
            meaning = QStringLiteral("The file is read-only, so changes cannot be saved. "
                                     "Check the permissions of the file and its folder.");
            break;
        case Busy:
        case Locked:
            meaning = QStringLiteral("Another program is using the file. "
                                     "Close it, or wait until it has finished, and try again.");
            break;
        case CantOpen:
            meaning = QStringLiteral("The file cannot be opened. "
                                     "Check that its folder exists and may be written.");
            break;
        case Full:
            meaning = QStringLiteral("The disk is full.");
            break;
        case IoError:
            meaning = QStringLiteral("The file could not be read or written.");
            break;
        case NoMemory:
            meaning = QStringLiteral("There is not enough memory.");
            break;
        default:
            break;
        }
    }
    if (meaning.isEmpty())
        return engineText;
    return meaning + QStringLiteral(" (") + engineText + QLatin1Char(')');
}

MemberConnection::MemberConnection(const QString &databasePath)
    : m_path(databasePath)
    , m_server(IsServerDatabase(databasePath))
    , m_name(QStringLiteral("pairwell-members-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    if (m_server) {
        QString problem;
        m_name = PostgresDatabase::TakeConnection(databasePath, &problem);
        m_open = !m_name.isEmpty();
        if (m_open)
            m_database = QSqlDatabase::database(m_name, false);
        else
            fail(problem);
        return;
    }
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(databasePath);
    // A short wait rides out another program's brief write; a longer lock
    // is reported promptly rather than freezing the window.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    m_open = m_database.open();
    if (!m_open)
        fail(m_database.lastError());
}

bool IsServerDatabase(const QString &location)
{
    return PostgresDatabase::IsServerLocation(location);
}

QString DatabaseDisplayName(const QString &location)
{
    return IsServerDatabase(location) ? PostgresDatabase::DisplayName(location) : location;
}

MemberConnection::~MemberConnection()
{
    if (m_server) {
        if (m_inTransaction)
            rollback();
        m_database = QSqlDatabase();
        if (m_open)
            PostgresDatabase::GiveBack(m_path, m_name, !failed());
        return;
    }
    if (m_open)
        m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool MemberConnection::prepare(QSqlQuery &query, const QString &statement)
{
    if (query.prepare(statement))
        return true;
    fail(query.lastError());
    return false;
}

bool MemberConnection::exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    fail(query.lastError());
    return false;
}

bool MemberConnection::exec(const QString &statement)
{
    QSqlQuery query(m_database);
    if (query.exec(statement))
        return true;
    fail(query.lastError());
    return false;
}

bool MemberConnection::runAll(const QStringList &statements)
{
    for (const QString &statement : statements) {
        if (!exec(statement))
            return false;
    }
    return true;
}

bool MemberConnection::begin()
{
    // IMMEDIATE takes the write lock at once, so a locked file is reported
    // before anything is written.
    m_inTransaction = m_server ? runAll(PostgresDatabase::BeginWriteStatements())
                               : exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (!m_inTransaction && m_server)
        rollback();
    return m_inTransaction;
}

bool MemberConnection::beginRead()
{
    m_inTransaction = m_server ? runAll(PostgresDatabase::BeginReadStatements())
                               : exec(QStringLiteral("BEGIN DEFERRED"));
    if (!m_inTransaction && m_server)
        rollback();
    return m_inTransaction;
}

QString MemberConnection::rowLockClause() const
{
    // On the file, the transaction's write lock already keeps others out.
    return m_server ? PostgresDatabase::RowLockClause() : QString();
}

bool MemberConnection::commit()
{
    if (!exec(QStringLiteral("COMMIT")))
        return false;
    m_inTransaction = false;
    return true;
}

void MemberConnection::rollback()
{
    if (!m_open)
        return;
    QSqlQuery query(m_database);
    query.exec(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

void MemberConnection::fail(const QSqlError &error)
{
    if (m_problem.isEmpty())
        m_problem = m_server ? PostgresDatabase::DescribeError(error) : DescribeError(error);
}

void MemberConnection::fail(const QString &problem)
{
    if (m_problem.isEmpty())
        m_problem = problem;
}

QString DefaultDatabasePath()
{
    const QString chosen = qEnvironmentVariable("PAIRWELL_DATABASE");
    if (!chosen.isEmpty())
        return chosen;
    return platform::pathInFolder(platform::programFolder("PAIRWELL_HOME"), QStringLiteral("dating.db"));
}

namespace {

// Rows marked per pass when renewing keys: bounds the memory a table of a
// million rows from another tool needs on its first start.
constexpr int RenewBatch = 5000;

// The match columns worked out from the row's own columns, in the order of
// MatchColumns(); `row` goes before each column name ("NEW." in a
// trigger's condition). Numbers follow the program's numeric value of a
// text (leading decimal number, spaces before it skipped, 0 when there is
// none); an answer gets a digit only when its text is sure to be that
// digit, and '?' whenever in doubt, so a code never claims two answers
// equal, or different, when their texts say otherwise.
QStringList matchValueExpressions(const QString &row)
{
    QStringList expressions;
    // A missing number (NULL, or a text of spaces only) stays NULL, so it
    // satisfies no bound of a candidate search: a member without an age
    // or an age limit is nobody's candidate.
    for (const QString &column : MemberSchema::NumberColumns())
        expressions.append(
            QStringLiteral("CASE WHEN trim(%1) = '' THEN NULL ELSE CAST(%1 AS REAL) END").arg(row + column));
    QStringList codes;
    for (const QString &column : MemberSchema::AnswerColumns()) {
        codes.append(QStringLiteral("CASE WHEN %1 IS NULL OR %1 = '' THEN '%2' "
                                    "WHEN typeof(%1) = 'integer' AND %1 BETWEEN 0 AND 9 THEN char(48 + %1) "
                                    "WHEN typeof(%1) = 'real' AND %1 BETWEEN 0 AND 9 AND %1 = CAST(%1 AS INTEGER) "
                                    "THEN char(48 + CAST(%1 AS INTEGER)) "
                                    "WHEN typeof(%1) = 'text' AND length(%1) = 1 AND unicode(%1) BETWEEN 48 AND 57 "
                                    "THEN %1 ELSE '%3' END")
                         .arg(row + column, QLatin1String(&MemberSchema::EmptyAnswerCode, 1),
                              QLatin1String(&MemberSchema::OtherAnswerCode, 1)));
    }
    expressions.append(codes.join(QStringLiteral(" || ")));
    return expressions;
}

// "AgeValue = ..., AnswerCodes = ...": sets a row's match columns.
QString matchValueAssignments()
{
    const QStringList expressions = matchValueExpressions(QString());
    QStringList assignments;
    for (int i = 0; i < expressions.size(); ++i)
        assignments.append(MemberSchema::MatchColumns().at(i) + QStringLiteral(" = ") + expressions.at(i));
    return assignments.join(QStringLiteral(", "));
}

// The triggers, by name. Their bodies use SQLite's built-in SQL only, since
// the programs that fire them have none of Pairwell's functions. Those of
// the match columns need every column they read; a table made by another
// tool that lacks one goes without them (matching reports the missing
// column when it reads the member).
QList<QPair<QString, QString>> triggers(bool matchValues = true)
{
    const QString mark = QStringLiteral("INSERT INTO PeopleStaleKeys (Row) SELECT NEW.rowid "
                                        "WHERE NOT EXISTS (SELECT 1 FROM PeopleStaleKeys WHERE Row = NEW.rowid);");
    QStringList watched = MemberSchema::KeyedColumns();
    for (const QString &column : MemberSchema::KeyedColumns())
        watched.append(MemberSchema::KeyColumn(column));
    const QString setMatchValues = QStringLiteral("UPDATE People SET ") + matchValueAssignments()
                                   + QStringLiteral(" WHERE rowid = NEW.rowid;");
    // The match columns are watched too (a tool copying rows with them, say),
    // and written only when they differ, so the trigger's own write ends it.
    QStringList matchSources = MemberSchema::NumberColumns() + MemberSchema::AnswerColumns()
                               + MemberSchema::MatchColumns();
    QStringList differs;
    const QStringList expressions = matchValueExpressions(QStringLiteral("NEW."));
    for (int i = 0; i < expressions.size(); ++i)
        differs.append(QStringLiteral("NEW.") + MemberSchema::MatchColumns().at(i) + QStringLiteral(" IS NOT ")
                       + expressions.at(i));
    QList<QPair<QString, QString>> all = {
        {QStringLiteral("People_RowInserted"),
         QStringLiteral("CREATE TRIGGER People_RowInserted AFTER INSERT ON People BEGIN ") + mark
             + QStringLiteral(" UPDATE People SET RowTag = random() WHERE rowid = NEW.rowid; END")},
        // A change of a key column itself (a tool copying rows with their
        // keys, say) is marked too: only Pairwell's keys count.
        {QStringLiteral("People_KeyTextChanged"),
         QStringLiteral("CREATE TRIGGER People_KeyTextChanged AFTER UPDATE OF ") + watched.join(QStringLiteral(", "))
             + QStringLiteral(" ON People BEGIN ") + mark + QStringLiteral(" END")},
    };
    if (!matchValues)
        return all;
    all += {
        {QStringLiteral("People_MatchRowInserted"),
         QStringLiteral("CREATE TRIGGER People_MatchRowInserted AFTER INSERT ON People BEGIN ") + setMatchValues
             + QStringLiteral(" END")},
        {QStringLiteral("People_MatchValuesChanged"),
         QStringLiteral("CREATE TRIGGER People_MatchValuesChanged AFTER UPDATE OF ")
             + matchSources.join(QStringLiteral(", ")) + QStringLiteral(" ON People WHEN ")
             + differs.join(QStringLiteral(" OR ")) + QStringLiteral(" BEGIN ") + setMatchValues
             + QStringLiteral(" END")},
    };
    return all;
}

// The indexes on the keys, by name: member look-up (matching, duplicates,
// answers); last-name finds in stored order; the candidate filter (sex,
// then age, then the candidate's own range), which holds the answer codes
// too, so a search reads nothing else.
QList<QPair<QString, QString>> indexes()
{
    return {
        {QStringLiteral("People_Member"),
         QStringLiteral(
             "CREATE INDEX IF NOT EXISTS People_Member ON People (LastNameKey, FirstNameKey, HomePhoneKey)")},
        {QStringLiteral("People_LastName"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS People_LastName ON People (LastNameKey)")},
        {QStringLiteral("People_Match"), QStringLiteral("CREATE INDEX IF NOT EXISTS People_Match ON People "
                                                        "(SexKey, AgeValue, AgeMinValue, AgeMaxValue, AnswerCodes)")},
    };
}

bool dropAll(MemberConnection &connection, const QString &kind, const QList<QPair<QString, QString>> &objects)
{
    for (const auto &object : objects) {
        if (!connection.exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(kind, object.first)))
            return false;
    }
    return true;
}

QString matchColumnType(const QString &column)
{
    return column == QStringLiteral("AnswerCodes") ? QStringLiteral(" TEXT") : QStringLiteral(" REAL");
}

bool createStaleKeysTable(MemberConnection &connection)
{
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS PeopleStaleKeys (Row INTEGER PRIMARY KEY)"));
}

} // namespace

bool CreateTable(MemberConnection &connection)
{
    if (connection.isServer())
        return PostgresDatabase::CreateTable(connection);
    QStringList definitions;
    for (const QString &column : MemberSchema::MemberColumns()) {
        if (MemberSchema::NumberColumns().contains(column))
            definitions.append(column + QStringLiteral(" NUMERIC"));
        else
            definitions.append(column + QStringLiteral(" TEXT COLLATE NOCASE"));
    }
    for (const QString &column : MemberSchema::AnswerColumns())
        definitions.append(column + QStringLiteral(" INTEGER"));
    for (const QString &column : MemberSchema::KeyedColumns())
        definitions.append(MemberSchema::KeyColumn(column) + QStringLiteral(" TEXT"));
    definitions.append(MemberSchema::RowTag() + QStringLiteral(" INTEGER"));
    for (const QString &column : MemberSchema::MatchColumns())
        definitions.append(column + matchColumnType(column));
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS People (")
                           + definitions.join(QStringLiteral(", ")) + QLatin1Char(')'))
           && createStaleKeysTable(connection);
}

namespace {

// Each index in turn; `built` after each.
bool createIndexes(MemberConnection &connection, const std::function<void()> &built)
{
    for (const auto &[name, statement] : indexes()) {
        if (!connection.exec(statement))
            return false;
        if (built)
            built();
    }
    return true;
}

} // namespace

bool CreateIndexes(MemberConnection &connection)
{
    if (connection.isServer())
        return PostgresDatabase::CreateIndexes(connection);
    return createIndexes(connection, {});
}

namespace {

bool createTriggers(MemberConnection &connection, bool matchValues)
{
    if (!dropAll(connection, QStringLiteral("TRIGGER"), triggers()))
        return false;
    for (const auto &[name, statement] : triggers(matchValues)) {
        if (!connection.exec(statement))
            return false;
    }
    return true;
}

} // namespace

bool CreateTriggers(MemberConnection &connection)
{
    // The server works out keys and match columns itself.
    if (connection.isServer())
        return true;
    return createTriggers(connection, true);
}

namespace {

// Renews the keys of the rows that `batch` names, RenewBatch rows at a
// time. `batch` takes the row number to go on after and yields per row:
// its number, whether it exists, the keyed texts, then their keys as
// stored. Only keys that differ are written, so a table whose keys are
// mostly right costs a read, not a rewrite.
bool renewKeys(MemberConnection &connection, const QString &batch, const std::function<void(int rows)> &advanced = {})
{
    QStringList assignments;
    for (const QString &column : MemberSchema::KeyedColumns())
        assignments.append(MemberSchema::KeyColumn(column) + QStringLiteral(" = ?"));
    QSqlQuery rows(connection.database());
    rows.setForwardOnly(true);
    QSqlQuery update(connection.database());
    if (!connection.prepare(rows, batch.arg(RenewBatch))
        || !connection.prepare(update, QStringLiteral("UPDATE People SET ") + assignments.join(QStringLiteral(", "))
                                           + QStringLiteral(" WHERE rowid = ?")))
        return false;

    const int keyCount = MemberSchema::KeyedColumns().size();
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        // A batch is read in full before anything is written: writing keys
        // touches the tables being read.
        struct StaleRow {
            qint64 row;
            QVariantList keys;
        };
        QList<StaleRow> stale;
        int read = 0;
        rows.addBindValue(after);
        if (!connection.exec(rows))
            return false;
        while (rows.next()) {
            ++read;
            after = rows.value(0).toLongLong();
            if (!rows.value(1).toBool())
                continue; // deleted again since it was marked
            StaleRow row{after, {}};
            bool differs = false;
            for (int i = 0; i < keyCount; ++i) {
                const QVariant text = rows.value(2 + i);
                const QVariant key = text.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                                   : QVariant(TextKey(text.toString()));
                const QVariant stored = rows.value(2 + keyCount + i);
                differs = differs || key.isNull() != stored.isNull()
                          || (!key.isNull()
                              && (stored.typeId() != QMetaType::QString || key.toString() != stored.toString()));
                row.keys.append(key);
            }
            if (differs)
                stale.append(row);
        }
        if (rows.lastError().isValid()) {
            connection.fail(rows.lastError());
            return false;
        }
        rows.finish();
        for (const StaleRow &row : stale) {
            for (const QVariant &key : row.keys)
                update.addBindValue(key);
            update.addBindValue(row.row);
            if (!connection.exec(update))
                return false;
        }
        if (advanced)
            advanced(read);
        if (read < RenewBatch)
            break;
    }
    // Every mark is dealt with, including those the new keys just made.
    return connection.exec(QStringLiteral("DELETE FROM PeopleStaleKeys"));
}

// The keyed texts and their keys, as renewKeys wants them after its first
// two columns; `table` is the alias of People.
QString keyedColumns(const QString &table)
{
    QStringList columns;
    for (const QString &column : MemberSchema::KeyedColumns())
        columns.append(table + QLatin1Char('.') + column);
    for (const QString &column : MemberSchema::KeyedColumns())
        columns.append(table + QLatin1Char('.') + MemberSchema::KeyColumn(column));
    return columns.join(QStringLiteral(", "));
}

// Every row's keys, for a table whose changes went unmarked.
bool renewAllKeys(MemberConnection &connection, const std::function<void(int rows)> &advanced)
{
    return renewKeys(connection,
                     QStringLiteral("SELECT p.rowid, 1, ") + keyedColumns(QStringLiteral("p"))
                         + QStringLiteral(" FROM People p WHERE p.rowid > ? ORDER BY p.rowid LIMIT %1"),
                     advanced);
}

} // namespace

bool RenewStaleKeys(MemberConnection &connection)
{
    Q_ASSERT(connection.inTransaction());
    if (connection.isServer())
        return true; // the keys are generated columns, never stale
    return renewKeys(connection, QStringLiteral("SELECT s.Row, p.rowid IS NOT NULL, ")
                                     + keyedColumns(QStringLiteral("p"))
                                     + QStringLiteral(" FROM PeopleStaleKeys s LEFT JOIN People p ON p.rowid = s.Row "
                                                      "WHERE s.Row > ? ORDER BY s.Row LIMIT %1"));
}

namespace {

bool hasStaleKeys(MemberConnection &connection, bool *stale)
{
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    if (!connection.prepare(query, QStringLiteral("SELECT 1 FROM PeopleStaleKeys LIMIT 1")) || !connection.exec(query))
        return false;
    *stale = query.next();
    return true;
}

} // namespace

bool LookUpByKeys(MemberConnection &connection, const std::function<bool()> &lookUp)
{
    if (connection.inTransaction())
        return RenewStaleKeys(connection) && lookUp();
    if (connection.isServer()) {
        const bool done = connection.beginRead() && lookUp() && connection.commit();
        if (!done)
            connection.rollback();
        return done;
    }
    // Mostly nothing is marked, and the look-up only reads. Checking and
    // looking up in one transaction means no program can mark a row
    // between the two.
    bool stale = false;
    if (!connection.beginRead() || !hasStaleKeys(connection, &stale)) {
        connection.rollback();
        return false;
    }
    if (stale) {
        connection.rollback();
        if (!connection.begin() || !RenewStaleKeys(connection)) {
            connection.rollback();
            return false;
        }
    }
    if (!lookUp() || !connection.commit()) {
        connection.rollback();
        return false;
    }
    return true;
}

namespace {

bool tableExists(MemberConnection &connection, bool *exists)
{
    QSqlQuery query(connection.database());
    connection.prepare(
        query,
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'People' COLLATE NOCASE"));
    if (!connection.exec(query) || !query.next())
        return false;
    *exists = query.value(0).toInt() > 0;
    return true;
}

bool existingColumns(MemberConnection &connection, QStringList *columns)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("PRAGMA table_info(People)"));
    if (!connection.exec(query))
        return false;
    while (query.next())
        columns->append(query.value(1).toString().toLower());
    return true;
}

bool indexesExist(MemberConnection &connection, bool *exist)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"));
    *exist = true;
    for (const auto &index : indexes()) {
        query.addBindValue(index.first);
        if (!connection.exec(query))
            return false;
        *exist = *exist && query.next();
        query.finish();
    }
    return true;
}

// Whether the table has our triggers exactly as this version writes them.
bool triggersCurrent(MemberConnection &connection, bool matchValues, bool *current)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"));
    *current = true;
    for (const auto &[name, statement] : triggers(matchValues)) {
        query.addBindValue(name);
        if (!connection.exec(query))
            return false;
        if (!query.next() || query.value(0).toString() != statement)
            *current = false;
        query.finish();
    }
    return true;
}

// Whether so many rows lack keys that the key indexes are better built
// afresh than kept up to date row by row.
bool manyKeysMissing(MemberConnection &connection, bool *many)
{
    QSqlQuery query(connection.database());
    if (!connection.prepare(query, QStringLiteral("SELECT (SELECT count(*) FROM People WHERE LastNameKey IS NULL) * 8 "
                                                  "> (SELECT count(*) FROM People)"))
        || !connection.exec(query) || !query.next())
        return false;
    *many = query.value(0).toBool();
    return true;
}

// Counts the steps of a long set-up for its progress: rows worked on, a
// pass over the table counting as many steps as it has rows.
class SetUpProgress {
public:
    SetUpProgress(const SchemaProgress &report, qint64 rows, int passes)
        : m_report(report)
        , m_total(qMax<qint64>(1, rows * passes))
    {
        if (m_report)
            m_report(0, m_total);
    }
    void advance(qint64 steps)
    {
        m_done = qMin(m_total, m_done + steps);
        if (m_report)
            m_report(m_done, m_total);
    }
    void finish() { advance(m_total); }

private:
    const SchemaProgress &m_report;
    qint64 m_total;
    qint64 m_done = 0;
};

bool countRows(MemberConnection &connection, qint64 *rows)
{
    QSqlQuery query(connection.database());
    if (!connection.prepare(query, QStringLiteral("SELECT count(*) FROM People")) || !connection.exec(query)
        || !query.next())
        return false;
    *rows = query.value(0).toLongLong();
    return true;
}

// Rows updated by one statement of a pass over the table: few enough that
// the progress moves often, enough that the statements cost little.
constexpr int UpdateBatch = 20000;

// Gives every row without one a tag and, with `matchValues`, works out its
// match columns, UpdateBatch rows at a time in stored order.
bool renewTagsAndMatchValues(MemberConnection &connection, bool matchValues, SetUpProgress &progress)
{
    QSqlQuery bound(connection.database());
    QSqlQuery update(connection.database());
    bound.setForwardOnly(true);
    QString assignments = QStringLiteral("RowTag = coalesce(RowTag, random())");
    if (matchValues)
        assignments += QStringLiteral(", ") + matchValueAssignments();
    if (!connection.prepare(bound, QStringLiteral("SELECT max(rowid), count(*) FROM (SELECT rowid FROM People "
                                                  "WHERE rowid > ? ORDER BY rowid LIMIT %1)")
                                       .arg(UpdateBatch))
        || !connection.prepare(update, QStringLiteral("UPDATE People SET ") + assignments
                                           + QStringLiteral(" WHERE rowid > ? AND rowid <= ?")))
        return false;
    qint64 after = std::numeric_limits<qint64>::min();
    for (;;) {
        bound.addBindValue(after);
        if (!connection.exec(bound) || !bound.next())
            return false;
        const qint64 rows = bound.value(1).toLongLong();
        const qint64 last = bound.value(0).toLongLong();
        bound.finish();
        if (rows == 0)
            return true;
        update.addBindValue(after);
        update.addBindValue(last);
        if (!connection.exec(update))
            return false;
        progress.advance(rows);
        after = last;
    }
}

// The triggers for a table that lacked them (or had older ones): rows may
// have been inserted or changed unseen, so every row's keys and match
// columns are renewed and every row without a tag gets one. The triggers
// come last, so that renewing keys marks nothing.
bool installTriggers(MemberConnection &connection, bool matchValues, const SchemaProgress &report)
{
    // Room for the key indexes in memory: renewing keys all over a large
    // table then rewrites index pages in memory, not on disk each time.
    connection.exec(QStringLiteral("PRAGMA cache_size = -524288"));
    if (!connection.begin())
        return false;
    qint64 rows = 0;
    if (!countRows(connection, &rows)) {
        connection.rollback();
        return false;
    }
    // A pass for tags and match columns, one for the keys, one per index.
    SetUpProgress progress(report, rows, 2 + static_cast<int>(indexes().size()));
    bool rebuildIndexes = false;
    const bool done = dropAll(connection, QStringLiteral("TRIGGER"), triggers())
                      && manyKeysMissing(connection, &rebuildIndexes)
                      && (!rebuildIndexes || dropAll(connection, QStringLiteral("INDEX"), indexes()))
                      // The match index is built afresh after the columns
                      // are; an index of an earlier version goes.
                      && connection.exec(QStringLiteral("DROP INDEX IF EXISTS People_Match"))
                      && connection.exec(QStringLiteral("DROP INDEX IF EXISTS People_Candidate"))
                      && renewTagsAndMatchValues(connection, matchValues, progress)
                      && renewAllKeys(connection, [&](int batch) { progress.advance(batch); })
                      && createIndexes(connection, [&] { progress.advance(rows); })
                      && createTriggers(connection, matchValues) && connection.commit();
    if (!done)
        connection.rollback();
    else
        progress.finish();
    return done;
}

} // namespace

namespace {

// The structure version (PRAGMA schema_version) each database had when
// this program last set it up, by path.
QMutex g_preparedMutex;
QHash<QString, qint64> g_preparedVersions;

bool schemaVersion(MemberConnection &connection, qint64 *version)
{
    QSqlQuery query(connection.database());
    if (!connection.prepare(query, QStringLiteral("PRAGMA schema_version")) || !connection.exec(query) || !query.next())
        return false;
    *version = query.value(0).toLongLong();
    return true;
}

void recordPrepared(MemberConnection &connection)
{
    qint64 version = 0;
    if (!schemaVersion(connection, &version))
        return;
    QMutexLocker lock(&g_preparedMutex);
    g_preparedVersions.insert(connection.path(), version);
}

} // namespace

bool MemberConnection::prepareSchema()
{
    if (m_server) {
        {
            QMutexLocker lock(&g_preparedMutex);
            if (g_preparedVersions.contains(m_path))
                return true;
        }
        if (!PostgresDatabase::EnsureSchema(*this))
            return false;
        QMutexLocker lock(&g_preparedMutex);
        g_preparedVersions.insert(m_path, 0);
        return true;
    }
    qint64 version = 0;
    if (!schemaVersion(*this, &version))
        return false;
    {
        QMutexLocker lock(&g_preparedMutex);
        const auto prepared = g_preparedVersions.constFind(m_path);
        if (prepared != g_preparedVersions.constEnd() && *prepared == version)
            return true;
    }
    DatabaseProblem problem;
    if (EnsureSchema(m_path, &problem))
        return true;
    if (m_problem.isEmpty())
        m_problem = problem.description;
    return false;
}

bool EnsureSchema(const QString &databasePath, DatabaseProblem *problem, const SchemaProgress &progress)
{
    MemberConnection connection(databasePath);
    auto failed = [&] {
        connection.rollback();
        if (problem)
            *problem = connection.problem();
        return false;
    };
    if (!connection.isOpen())
        return failed();
    if (connection.isServer())
        return connection.prepareSchema() || failed();
    bool exists = false;
    if (!tableExists(connection, &exists))
        return failed();
    if (!exists) {
        if (!connection.begin() || !CreateTable(connection) || !CreateIndexes(connection) || !CreateTriggers(connection)
            || !connection.commit())
            return failed();
        recordPrepared(connection);
        return true;
    }
    QStringList columns;
    if (!existingColumns(connection, &columns))
        return failed();
    QStringList added;
    for (const QString &column : MemberSchema::KeyedColumns())
        added.append(MemberSchema::KeyColumn(column));
    added.append(MemberSchema::RowTag());
    added.append(MemberSchema::MatchColumns());
    for (const QString &column : added) {
        QString type = column == MemberSchema::RowTag() ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT");
        if (MemberSchema::MatchColumns().contains(column))
            type = matchColumnType(column);
        if (!columns.contains(column.toLower())
            && !connection.exec(QStringLiteral("ALTER TABLE People ADD COLUMN ") + column + type))
            return failed();
    }
    if (!createStaleKeysTable(connection))
        return failed();
    bool current = false;
    bool matchSources = true;
    for (const QString &column : MemberSchema::NumberColumns() + MemberSchema::AnswerColumns())
        matchSources = matchSources && columns.contains(column.toLower());
    if (!triggersCurrent(connection, matchSources, &current))
        return failed();
    if (!current && !installTriggers(connection, matchSources, progress)) // builds missing indexes too
        return failed();
    bool indexed = false;
    if (!indexesExist(connection, &indexed))
        return failed();
    if (!indexed && !CreateIndexes(connection))
        return failed();
    // Rows other programs wrote while Pairwell was not running.
    if (!LookUpByKeys(connection, [] { return true; }))
        return failed();
    recordPrepared(connection);
    return true;
}

#include "pairwell/members/MemberDatabase.h"

#include "pairwell/members/MemberValues.h"
#include "platform/ProgramFolder.h"

#include <QAtomicInteger>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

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
    static const QStringList columns = {QStringLiteral("Age"), QStringLiteral("AgeMin"),
                                        QStringLiteral("AgeMax")};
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
enum SqliteCode { Busy = 5, Locked = 6, NoMemory = 7, ReadOnly = 8, IoError = 10, Corrupt = 11,
                  Full = 13, CantOpen = 14, NotADatabase = 26 };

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
    , m_name(QStringLiteral("pairwell-members-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_database.setDatabaseName(databasePath);
    // A short wait rides out another program's brief write; a longer lock
    // is reported rather than freezing the window.
    m_database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1500"));
    m_open = m_database.open();
    if (!m_open)
        fail(m_database.lastError());
}

MemberConnection::~MemberConnection()
{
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

bool MemberConnection::begin()
{
    // IMMEDIATE takes the write lock at once, so a locked file is reported
    // before anything is written.
    m_inTransaction = exec(QStringLiteral("BEGIN IMMEDIATE"));
    return m_inTransaction;
}

bool MemberConnection::beginRead()
{
    m_inTransaction = exec(QStringLiteral("BEGIN DEFERRED"));
    return m_inTransaction;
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
    QSqlQuery query(m_database);
    query.exec(QStringLiteral("ROLLBACK"));
    m_inTransaction = false;
}

void MemberConnection::fail(const QSqlError &error)
{
    if (m_problem.isEmpty())
        m_problem = DescribeError(error);
}

QString DefaultDatabasePath()
{
    return platform::pathInFolder(platform::programFolder("PAIRWELL_HOME"), QStringLiteral("dating.db"));
}

namespace {

// Rows marked per pass when renewing keys: bounds the memory a table of a
// million rows from another tool needs on its first start.
constexpr int RenewBatch = 5000;

// The triggers, by name. Their bodies use SQLite's built-in SQL only, since
// the programs that fire them have none of Pairwell's functions.
QList<QPair<QString, QString>> triggers()
{
    const QString mark = QStringLiteral("INSERT INTO PeopleStaleKeys (Row) SELECT NEW.rowid "
                                        "WHERE NOT EXISTS (SELECT 1 FROM PeopleStaleKeys WHERE Row = NEW.rowid);");
    QStringList watched = MemberSchema::KeyedColumns();
    for (const QString &column : MemberSchema::KeyedColumns())
        watched.append(MemberSchema::KeyColumn(column));
    return {
        {QStringLiteral("People_RowInserted"),
         QStringLiteral("CREATE TRIGGER People_RowInserted AFTER INSERT ON People BEGIN ") + mark
             + QStringLiteral(" UPDATE People SET RowTag = random() WHERE rowid = NEW.rowid; END")},
        // A change of a key column itself (a tool copying rows with their
        // keys, say) is marked too: only Pairwell's keys count.
        {QStringLiteral("People_KeyTextChanged"),
         QStringLiteral("CREATE TRIGGER People_KeyTextChanged AFTER UPDATE OF ") + watched.join(QStringLiteral(", "))
             + QStringLiteral(" ON People BEGIN ") + mark + QStringLiteral(" END")},
    };
}

bool createStaleKeysTable(MemberConnection &connection)
{
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS PeopleStaleKeys (Row INTEGER PRIMARY KEY)"));
}

} // namespace

bool CreateTable(MemberConnection &connection)
{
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
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS People (")
                           + definitions.join(QStringLiteral(", ")) + QLatin1Char(')'))
        && createStaleKeysTable(connection);
}

bool CreateIndexes(MemberConnection &connection)
{
    // Member look-up (matching, duplicates, answers); last-name finds in
    // stored order; the candidate filter (sex, then age range).
    return connection.exec(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS People_Member ON People (LastNameKey, FirstNameKey, HomePhoneKey)"))
        && connection.exec(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS People_LastName ON People (LastNameKey)"))
        && connection.exec(QStringLiteral(
               "CREATE INDEX IF NOT EXISTS People_Candidate ON People (SexKey, Age)"));
}

bool CreateTriggers(MemberConnection &connection)
{
    for (const auto &[name, statement] : triggers()) {
        if (!connection.exec(QStringLiteral("DROP TRIGGER IF EXISTS ") + name) || !connection.exec(statement))
            return false;
    }
    return true;
}

bool RenewStaleKeys(MemberConnection &connection)
{
    Q_ASSERT(connection.inTransaction());
    QStringList keyed;
    QStringList assignments;
    for (const QString &column : MemberSchema::KeyedColumns()) {
        keyed.append(QStringLiteral("p.") + column);
        assignments.append(MemberSchema::KeyColumn(column) + QStringLiteral(" = ?"));
    }
    QSqlQuery marked(connection.database());
    marked.setForwardOnly(true);
    QSqlQuery update(connection.database());
    QSqlQuery unmark(connection.database());
    if (!connection.prepare(marked, QStringLiteral("SELECT s.Row, p.rowid IS NOT NULL, ") + keyed.join(QStringLiteral(", "))
                                        + QStringLiteral(" FROM PeopleStaleKeys s LEFT JOIN People p ON p.rowid = s.Row "
                                                         "ORDER BY s.Row LIMIT %1").arg(RenewBatch))
        || !connection.prepare(update, QStringLiteral("UPDATE People SET ") + assignments.join(QStringLiteral(", "))
                                           + QStringLiteral(" WHERE rowid = ?"))
        || !connection.prepare(unmark, QStringLiteral("DELETE FROM PeopleStaleKeys WHERE Row <= ?")))
        return false;

    const int keyCount = MemberSchema::KeyedColumns().size();
    for (;;) {
        // One batch is read in full before it is written: the marks are
        // the table being read, and renewing keys touches them.
        struct MarkedRow {
            qint64 row;
            bool exists;
            QVariantList keys;
        };
        QList<MarkedRow> batch;
        if (!connection.exec(marked))
            return false;
        while (marked.next()) {
            MarkedRow row{marked.value(0).toLongLong(), marked.value(1).toBool(), {}};
            for (int i = 0; i < keyCount; ++i) {
                const QVariant text = marked.value(2 + i);
                row.keys.append(text.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                              : QVariant(TextKey(text.toString())));
            }
            batch.append(row);
        }
        if (marked.lastError().isValid()) {
            connection.fail(marked.lastError());
            return false;
        }
        marked.finish();
        if (batch.isEmpty())
            return true;
        for (const MarkedRow &row : batch) {
            if (!row.exists)
                continue; // deleted again since it was marked
            for (const QVariant &key : row.keys)
                update.addBindValue(key);
            update.addBindValue(row.row);
            if (!connection.exec(update))
                return false;
        }
        unmark.addBindValue(batch.last().row);
        if (!connection.exec(unmark))
            return false;
    }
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
    connection.prepare(query, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'People' COLLATE NOCASE"));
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
    connection.prepare(query, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                 "('People_Member', 'People_LastName', 'People_Candidate')"));
    if (!connection.exec(query) || !query.next())
        return false;
    *exist = query.value(0).toInt() == 3;
    return true;
}

// Whether the table has our triggers exactly as this version writes them.
bool triggersCurrent(MemberConnection &connection, bool *current)
{
    QSqlQuery query(connection.database());
    connection.prepare(query, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"));
    *current = true;
    for (const auto &[name, statement] : triggers()) {
        query.addBindValue(name);
        if (!connection.exec(query))
            return false;
        if (!query.next() || query.value(0).toString() != statement)
            *current = false;
        query.finish();
    }
    return true;
}

// The triggers for a table that lacked them (or had older ones): rows may
// have been inserted or renamed unseen, so every row's keys are renewed and
// every row without a tag gets one.
bool installTriggers(MemberConnection &connection)
{
    if (!connection.begin())
        return false;
    const bool done = CreateTriggers(connection)
        && connection.exec(QStringLiteral("INSERT OR IGNORE INTO PeopleStaleKeys (Row) SELECT rowid FROM People"))
        && connection.exec(QStringLiteral("UPDATE People SET RowTag = random() WHERE RowTag IS NULL"))
        && RenewStaleKeys(connection) && connection.commit();
    if (!done)
        connection.rollback();
    return done;
}

} // namespace

bool EnsureSchema(const QString &databasePath, DatabaseProblem *problem)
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
    bool exists = false;
    if (!tableExists(connection, &exists))
        return failed();
    if (!exists) {
        if (!connection.begin() || !CreateTable(connection) || !CreateIndexes(connection)
            || !CreateTriggers(connection) || !connection.commit())
            return failed();
        return true;
    }
    QStringList columns;
    if (!existingColumns(connection, &columns))
        return failed();
    QStringList added;
    for (const QString &column : MemberSchema::KeyedColumns())
        added.append(MemberSchema::KeyColumn(column));
    added.append(MemberSchema::RowTag());
    for (const QString &column : added) {
        const QString type = column == MemberSchema::RowTag() ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT");
        if (!columns.contains(column.toLower())
            && !connection.exec(QStringLiteral("ALTER TABLE People ADD COLUMN ") + column + type))
            return failed();
    }
    if (!createStaleKeysTable(connection))
        return failed();
    bool indexed = false;
    if (!indexesExist(connection, &indexed))
        return failed();
    if (!indexed && !CreateIndexes(connection))
        return failed();
    bool current = false;
    if (!triggersCurrent(connection, &current))
        return failed();
    if (!current && !installTriggers(connection))
        return failed();
    // Rows other programs wrote while Pairwell was not running.
    if (!LookUpByKeys(connection, [] { return true; }))
        return failed();
    return true;
}

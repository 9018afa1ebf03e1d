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
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool MemberConnection::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

void MemberConnection::rollback()
{
    QSqlQuery query(m_database);
    query.exec(QStringLiteral("ROLLBACK"));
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
    return connection.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS People (")
                           + definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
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

// Keys for rows that another tool wrote without them.
bool fillMissingKeys(MemberConnection &connection)
{
    QSqlQuery rows(connection.database());
    rows.setForwardOnly(true);
    connection.prepare(rows, QStringLiteral("SELECT rowid, FirstName, LastName, HomePhone, Sex FROM People "
                                "WHERE LastNameKey IS NULL AND LastName IS NOT NULL"));
    if (!connection.exec(rows))
        return false;
    QSqlQuery update(connection.database());
    connection.prepare(update, QStringLiteral("UPDATE People SET FirstNameKey = ?, LastNameKey = ?, HomePhoneKey = ?, "
                                  "SexKey = ? WHERE rowid = ?"));
    bool began = false;
    while (rows.next()) {
        if (!began) {
            if (!connection.begin())
                return false;
            began = true;
        }
        for (int column = 1; column <= 4; ++column) {
            const QVariant value = rows.value(column);
            update.addBindValue(value.isNull() ? QVariant() : QVariant(TextKey(value.toString())));
        }
        update.addBindValue(rows.value(0));
        if (!connection.exec(update)) {
            connection.rollback();
            return false;
        }
    }
    if (began && !connection.commit()) {
        connection.rollback();
        return false;
    }
    return true;
}

} // namespace

bool EnsureSchema(const QString &databasePath, DatabaseProblem *problem)
{
    MemberConnection connection(databasePath);
    auto failed = [&] {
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
        if (!connection.begin())
            return failed();
        if (!CreateTable(connection) || !CreateIndexes(connection) || !connection.commit()) {
            connection.rollback();
            return failed();
        }
        return true;
    }
    QStringList columns;
    if (!existingColumns(connection, &columns))
        return failed();
    for (const QString &column : MemberSchema::KeyedColumns()) {
        const QString key = MemberSchema::KeyColumn(column);
        if (!columns.contains(key.toLower())
            && !connection.exec(QStringLiteral("ALTER TABLE People ADD COLUMN ") + key + QStringLiteral(" TEXT")))
            return failed();
    }
    bool indexed = false;
    if (!indexesExist(connection, &indexed))
        return failed();
    if (!indexed && !CreateIndexes(connection))
        return failed();
    if (!fillMissingKeys(connection))
        return failed();
    return true;
}

/*
 * Gives each test its own database on either SQLite or a PostgreSQL test server, plus a second
 * connection that acts as another program. For SQLite, the database is the dating.db file in a
 * temporary program folder. For PostgreSQL, the constructor creates a uniquely named database
 * through an administrative connection, and the destructor drops it. A process-wide counter keeps
 * every connection name and database name distinct within a run.
 */
#include "TestDatabase.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Shared by the connection names and database names; relaxed ordering is enough since only
// distinct values matter.
QAtomicInteger<int> g_counter;

// A plain QPSQL connection to `database` on the test server.
QSqlDatabase serverConnection(const QString &name, const QString &database)
{
    // The host name is the server folder; the PostgreSQL client library treats a host beginning
    // with a slash as a Unix socket directory.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(TestDatabase::serverFolder());
    db.setUserName(QStringLiteral("postgres"));
    db.setDatabaseName(database);
    return db;
}

} // namespace

// Adds an engine column with one row per engine. With a case name, rows read "name, SQLite"; with
// null, just "SQLite".
void addEngineRows(const char *caseName)
{
    QTest::addColumn<Engine>("engine");
    const QString prefix = caseName ? QString::fromLatin1(caseName) + QStringLiteral(", ") : QString();
    QTest::newRow(qPrintable(prefix + QStringLiteral("SQLite"))) << Engine::SQLite;
    QTest::newRow(qPrintable(prefix + QStringLiteral("PostgreSQL"))) << Engine::PostgreSQL;
}

QString TestDatabase::serverFolder()
{
    return qEnvironmentVariable("PAIRWELL_TEST_SERVER");
}

QString TestDatabase::serverAddress(const QString &database)
{
    // The empty host part of the URL leaves the host to the query parameter, which carries the
    // socket folder.
    return QStringLiteral("postgresql:///%1?host=%2&user=postgres").arg(database, serverFolder());
}

bool runOnServer(const QString &statement, QString *error)
{
    // A fresh name per call means no admin connection name is ever reused while another is still
    // registered.
    const QString name = QStringLiteral("test-server-admin-%1").arg(g_counter.fetchAndAddRelaxed(1));
    bool done = false;
    {
        QSqlDatabase db = serverConnection(name, QStringLiteral("postgres"));
        // error must not be null: it receives the text of an open or statement failure.
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            done = query.exec(statement);
            if (!done)
                *error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

TestDatabase::TestDatabase(Engine engine)
    : m_engine(engine)
    , m_connectionName(QStringLiteral("test-other-program-%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
    if (engine == Engine::SQLite) {
        m_location = m_home.databasePath();
        m_other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_other.setDatabaseName(m_location);
        // Opened when first used: a test may make the file afresh first.
        return;
    }
    // qFatal ends the whole test process, since PostgreSQL rows cannot run without a server.
    if (serverFolder().isEmpty())
        qFatal("PAIRWELL_TEST_SERVER names no test server: run the tests with ctest, which starts one");
    // Combining the process id with the counter keeps names distinct across test processes sharing
    // one server.
    m_databaseName =
        QStringLiteral("pairwell_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_counter.fetchAndAddRelaxed(1));
    QString error;
    // The new database does not exist yet, so the statement runs over a connection to the postgres
    // database.
    if (!runOnServer(QStringLiteral("CREATE DATABASE ") + m_databaseName, &error))
        qFatal("cannot create a test database: %s", qPrintable(error));
    m_location = serverAddress(m_databaseName);
    m_other = serverConnection(m_connectionName, m_databaseName);
    if (!m_other.open())
        qFatal("cannot reach the test database: %s", qPrintable(m_other.lastError().text()));
}

TestDatabase::~TestDatabase()
{
    m_other.close();
    // Dropping the last handle before removeDatabase leaves no live copy of the connection.
    m_other = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (!m_databaseName.isEmpty()) {
        QString error;
        // WITH (FORCE) ends sessions still attached to the database, which would otherwise block
        // the drop.
        if (!runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_databaseName), &error))
            qWarning("cannot drop the test database: %s", qPrintable(error));
    }
}

bool TestDatabase::run(const QString &statement, const QVariantList &values)
{
    // Called for its side effect: it opens the connection on first use, which is how the SQLite
    // file gets opened.
    other();
    QSqlQuery query(m_other);
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(statement); // statements such as CREATE TABLE cannot be prepared on the server
    } else {
        done = query.prepare(statement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        // A failed prepare skips exec, and lastError then reports the prepare error.
        done = done && query.exec();
    }
    m_error = done ? QString() : query.lastError().text();
    return done;
}

QSqlDatabase &TestDatabase::other()
{
    if (!m_other.isOpen())
        m_other.open();
    return m_other;
}

QVariant TestDatabase::value(const QString &statement)
{
    other();
    QSqlQuery query(m_other);
    // The first column of the first row, or an invalid QVariant when the statement fails or
    // returns no rows.
    return query.exec(statement) && query.next() ? query.value(0) : QVariant();
}

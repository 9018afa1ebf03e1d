#pragma once

#include "pairwell/support/PairwellTestSupport.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

// The two engines the member store runs on.
enum class Engine { SQLite, PostgreSQL };
Q_DECLARE_METATYPE(Engine)

// Adds one row per engine to a Qt Test data table, in a column "engine".
void addEngineRows(const char *caseName = nullptr);

// The member database of one test, on either engine, in a temporary program
// folder (PAIRWELL_HOME). SQLite: dating.db in that folder. PostgreSQL: a
// database of its own on the throwaway test server (its socket folder in
// PAIRWELL_TEST_SERVER, set by CTest, which starts the server), dropped
// again at the end.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine);
    ~TestDatabase();
    Q_DISABLE_COPY_MOVE(TestDatabase)

    // The socket folder of the test server, empty when none runs.
    static QString serverFolder();
    // A postgresql:// address of `database` on the test server.
    static QString serverAddress(const QString &database);

    Engine engine() const { return m_engine; }
    // The database's location as Pairwell takes it (path or address).
    const QString &location() const { return m_location; }
    const TemporaryProgramFolder &home() const { return m_home; }

    // Another program on the same database (the sqlite3 shell, psql): plain
    // SQL on a connection of its own, `values` bound in order. False with
    // error() set when the engine refuses the statement.
    bool run(const QString &statement, const QVariantList &values = {});
    QVariant value(const QString &statement);
    const QString &error() const { return m_error; }
    // That program's connection, to hold a transaction open.
    QSqlDatabase &other();

private:
    Engine m_engine;
    TemporaryProgramFolder m_home;
    QString m_databaseName;
    QString m_location;
    QString m_connectionName;
    QSqlDatabase m_other;
    QString m_error;
};

// Runs `statement` on the test server's maintenance database; false with
// `error` set on failure.
bool runOnServer(const QString &statement, QString *error);

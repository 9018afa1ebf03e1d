#pragma once

#include "pairwell/members/MemberDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The member table on a PostgreSQL server, which several desks share.
// Everything particular to PostgreSQL (the address, the table's types, its
// key and match columns, locks, the engine's errors) is in this file's
// implementation; the store and the browsing views above are the same for
// both engines.
//
// The table People has the same columns as in the SQLite file. There the
// key and match columns are kept right by triggers and by Pairwell; here
// they are generated columns the server works out itself for every row
// whichever program writes it, so nothing is ever stale:
//  - the keys are the texts upper-cased by ICU's root locale, as Qt's
//    QString::toUpper does ("Müller" and "MÜLLER" have one key);
//  - rowid is an identity column: rows keep the order they were added in,
//    and a number is never given twice, so no row takes a deleted one's
//    place.
namespace PostgresDatabase {

// A postgresql:// (or postgres://) address, taken apart.
struct ServerAddress {
    QString host; // a name, an address or a socket folder (starting with /)
    int port = -1;
    QString database;
    QString user;
    QStringList options; // further libpq settings, "name=value"
};

// Whether `location` names a server rather than an SQLite file.
bool IsServerLocation(const QString &location);
// The address taken apart; nothing with `problem` set when it cannot be
// used (not an address, no database named, or a password in it: Pairwell
// never keeps or shows a password).
std::optional<ServerAddress> ParseAddress(const QString &location, QString *problem);
// How messages name the database: "database NAME on server HOST:PORT"
// (never a password, even when the address holds one).
QString DisplayName(const QString &location);

// Opens `database` (a QPSQL connection) on the server `location` names.
// False with `problem` set, in the user's words.
bool Open(QSqlDatabase &database, const QString &location, QString *problem);

// Connections to a server are kept open between operations: a new one
// costs the server a process and the desk several round trips, more than
// most operations themselves. TakeConnection hands out the name of an idle
// connection to `location` that this thread made, or opens a new one;
// empty with `problem` set when none can be opened. GiveBack keeps it for
// the next operation when `healthy` (a connection that saw a failure is
// closed, so a lost connection is never handed out twice).
QString TakeConnection(const QString &location, QString *problem);
void GiveBack(const QString &location, const QString &name, bool healthy);

// The user's words for an error of the server or the driver.
QString DescribeError(const QSqlError &error);

// The statements that start a transaction that writes. Desks take their
// turn at writing (as the SQLite file's write lock makes them) and wait at
// most two seconds for another desk's lock (lock_timeout, set for every
// connection) before they say so.
QStringList BeginWriteStatements();
QStringList BeginReadStatements();
// Appended to a SELECT of the row a write checks: locks it until the
// transaction ends, so no other program changes it between check and write.
QString RowLockClause();

// Creates the table (with its indexes) when missing, adds the columns
// Pairwell works with to a table another tool made, and checks the types
// of the member columns.
bool EnsureSchema(MemberConnection &connection);
bool CreateTable(MemberConnection &connection);
bool CreateIndexes(MemberConnection &connection);

// Inserts many rows at once, in the order given: `columns` are member or
// answer columns; `rows` hold one value per column. Within a transaction
// of the caller's.
bool InsertRows(MemberConnection &connection, const QStringList &columns, const QList<QVariantList> &rows);

// The scores of the candidates of a member, computed by the server: for
// each row of another sex whose age and limits match, in stored order, its
// row number and the number of answers equal to `answers` (the member's,
// as texts). `codes` are the member's answer codes (see MatchColumns).
bool ScoreCandidates(MemberConnection &connection, const QStringList &sexKeys, double age, double ageMin, double ageMax,
                     const QStringList &answers, const QByteArray &codes, QList<qint64> *rows, QList<int> *scores);

} // namespace PostgresDatabase

#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>

class QSqlQuery;

// The member database behind the member store and the browsing views, and
// the table People in it. A location is either the path of an SQLite file
// (the default: dating.db in the program folder) or the postgresql://
// address of a server that several desks share. Everything that is
// particular to SQLite (statements that tune or lock the file, the
// triggers, the row numbers) is in this file's implementation; everything
// particular to PostgreSQL is in PostgresDatabase.cpp. The functions below
// serve both engines.
//
// Letter case: SQLite's own case-insensitive comparison (NOCASE) folds ASCII
// letters only, so "Müller" and "MÜLLER" would be two names. The table
// therefore keeps, beside FirstName, LastName, HomePhone and Sex, a key
// column holding the text upper-cased the Unicode way (TextKey), and every
// look-up compares on the keys, which are indexed.
//
// Other programs (the sqlite3 shell, staff tools, another copy of Pairwell)
// write the table too, and know nothing of the keys. So the table carries
// two triggers written in plain SQL, which any program runs: a row inserted,
// or one whose names, phone or sex change, is marked as having stale keys,
// and each new row gets a random RowTag that tells it from an earlier row
// that had its place. Before comparing on keys, Pairwell renews the keys of
// the marked rows (LookUpByKeys, RenewStaleKeys), so a look-up costs a few
// rows of work, not a pass over the table.
//
// Matching reads, for every member, the numeric values of Age, AgeMin and
// AgeMax and a code for each answer (MatchColumns). They are columns of
// People worked out by SQL triggers from the row itself, for rows any
// program writes, and indexed together with the sex key, so that the
// candidates of a search come from the index alone.
namespace MemberSchema {

// The columns of People that hold a member, in table order.
const QStringList &MemberColumns(); // FirstName ... AgeMax (13)
const QStringList &AnswerColumns(); // Answer1 ... Answer50
const QStringList &NumberColumns(); // Age, AgeMin, AgeMax
// The text columns compared without regard to case, and their key columns.
const QStringList &KeyedColumns();        // FirstName, LastName, HomePhone, Sex
QString KeyColumn(const QString &column); // "LastName" -> "LastNameKey"

// The columns matching reads: AgeValue, AgeMinValue, AgeMaxValue (the
// numeric values of Age, AgeMin, AgeMax as doubles, 0 for a non-numeric
// text, NULL for a missing one) and AnswerCodes (AnswerCodeCount below).
const QStringList &MatchColumns();
// AnswerCodes holds one character per answer: '0' to '9' for an answer
// whose text is that digit, '_' for an empty answer, and '?' for any other
// answer, whose text has to be read to be compared.
constexpr char EmptyAnswerCode = '_';
constexpr char OtherAnswerCode = '?';

// "Answer1" ... "Answer50"; n must be 1 to 50.
QString AnswerColumn(int n);

// The engine's number of a row, which gives the stored order.
const QString &RowId();
// A random number given to every row as it is inserted: a row that took
// the place (and row number) of a deleted one has another tag.
const QString &RowTag();

} // namespace MemberSchema

// What went wrong with the database, in words for the user: `file` names
// the database (the file's path, or the server and database).
struct DatabaseProblem {
    QString file;
    QString description;
};

// Whether `location` is a server's address (postgresql://...) rather than
// the path of an SQLite file.
bool IsServerDatabase(const QString &location);
// How messages name the database at `location`: the file's path, or the
// database and its server (never a password).
QString DatabaseDisplayName(const QString &location);

// One connection to the member database for the length of one operation:
// opened on construction, closed and released on destruction.
class MemberConnection {
public:
    explicit MemberConnection(const QString &databasePath);
    // Whether the connection is to a server (PostgreSQL), not a file.
    bool isServer() const { return m_server; }
    ~MemberConnection();
    MemberConnection(const MemberConnection &) = delete;
    MemberConnection &operator=(const MemberConnection &) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase &database() { return m_database; }
    const QString &path() const { return m_path; }

    // Prepares `statement` in `query`; false on failure with the problem
    // recorded.
    bool prepare(QSqlQuery &query, const QString &statement);
    // Runs `query` (already prepared and bound); false on failure with the
    // problem recorded.
    bool exec(QSqlQuery &query);
    bool exec(const QString &statement);
    // A transaction that writes: takes the write lock at once.
    bool begin();
    // A transaction that only reads (and may end in begin() instead).
    bool beginRead();
    bool commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Sets up the table (EnsureSchema) unless that was done in this program
    // since the database's structure last changed: a set-up that failed
    // (the file locked by another program at start, say) is tried again by
    // the next operation. False with the problem recorded.
    bool prepareSchema();

    // Appended to the SELECT of a row that a write transaction checks
    // before it writes: keeps other programs from changing the row between
    // the check and the write.
    QString rowLockClause() const;

    // Records a failure reported by `error`, or described by `problem`.
    void fail(const QSqlError &error);
    void fail(const QString &problem);
    bool failed() const { return !m_problem.isEmpty(); }
    DatabaseProblem problem() const { return {DatabaseDisplayName(m_path), m_problem}; }

private:
    bool runAll(const QStringList &statements);

    QString m_path;
    bool m_server = false;
    QString m_name;
    QSqlDatabase m_database;
    bool m_open = false;
    bool m_inTransaction = false;
    QString m_problem;
};

// Where the member database lies: the location PAIRWELL_DATABASE names (a
// postgresql:// address or an SQLite file's path; `pairwell --database`
// sets it), else dating.db in the program folder (PAIRWELL_HOME names
// another folder).
QString DefaultDatabasePath();

// How far a long set-up of the table has come: `done` of `total` steps
// (rows worked on, each pass over the table counted). Called first with
// done = 0 when a long set-up begins, and last with done = total.
using SchemaProgress = std::function<void(qint64 done, qint64 total)>;

// Creates the file and the table People with its indexes and triggers when
// any is missing. A table that lacked the triggers (made by another tool or
// an earlier Pairwell) gets them, and every row's keys and tag are renewed,
// since names may have changed unseen; `progress`, when given, hears how
// that work goes. False with `problem` set when the file cannot be used.
bool EnsureSchema(const QString &databasePath, DatabaseProblem *problem, const SchemaProgress &progress = {});

// The table (with the table of marks), its indexes and its triggers, each
// alone: filling a new table in bulk goes faster when the indexes are built
// afterwards, and rows filled in bulk bring their own keys and tags, so the
// triggers come last.
bool CreateTable(MemberConnection &connection);
bool CreateIndexes(MemberConnection &connection);
bool CreateTriggers(MemberConnection &connection);

// Runs `lookUp`, whose statements compare on the key columns, in one
// transaction in which every row's keys are right. `lookUp` returns false
// when a statement failed. Inside a transaction of the caller's, renews the
// keys and runs `lookUp` there.
bool LookUpByKeys(MemberConnection &connection, const std::function<bool()> &lookUp);
// Within a write transaction: renews the keys of the rows marked as stale
// and removes the marks. Writers call it after writing names, so that their
// own rows leave no marks behind.
bool RenewStaleKeys(MemberConnection &connection);

// The user's words for an error of the SQLite engine.
QString DescribeError(const QSqlError &error);

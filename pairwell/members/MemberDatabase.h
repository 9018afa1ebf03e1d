#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The database file behind the member store and the browsing views, and the
// table People in it.
//
// Letter case: SQLite's own case-insensitive comparison (NOCASE) folds ASCII
// letters only, so "Müller" and "MÜLLER" would be two names. The table
// therefore keeps, beside FirstName, LastName, HomePhone and Sex, a key
// column holding the text upper-cased the Unicode way (TextKey). The store
// and the views write the key with every value and compare on the keys,
// which are indexed. Rows written by other tools without keys get them when
// the program starts (EnsureSchema).
namespace MemberSchema {

// The columns of People that hold a member, in table order.
const QStringList &MemberColumns();     // FirstName ... AgeMax (13)
const QStringList &AnswerColumns();     // Answer1 ... Answer50
const QStringList &NumberColumns();     // Age, AgeMin, AgeMax
// The text columns compared without regard to case, and their key columns.
const QStringList &KeyedColumns();      // FirstName, LastName, HomePhone, Sex
QString KeyColumn(const QString &column); // "LastName" -> "LastNameKey"

// "Answer1" ... "Answer50"; n must be 1 to 50.
QString AnswerColumn(int n);

} // namespace MemberSchema

// What went wrong with the database file, in words for the user.
struct DatabaseProblem {
    QString file;
    QString description;
};

// One connection to the member database for the length of one operation:
// opened on construction, closed and released on destruction.
class MemberConnection {
public:
    explicit MemberConnection(const QString &databasePath);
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
    bool begin();
    bool commit();
    void rollback();

    // Records a failure reported by `error`.
    void fail(const QSqlError &error);
    bool failed() const { return !m_problem.isEmpty(); }
    DatabaseProblem problem() const { return {m_path, m_problem}; }

private:
    QString m_path;
    QString m_name;
    QSqlDatabase m_database;
    bool m_open = false;
    QString m_problem;
};

// Where the member database lies: dating.db in the program folder
// (PAIRWELL_HOME names another folder).
QString DefaultDatabasePath();

// Creates the file and the table People with its indexes when either is
// missing, adds the case keys to tables that lack them and fills keys that
// other tools left empty. False with `problem` set when the file cannot be
// used.
bool EnsureSchema(const QString &databasePath, DatabaseProblem *problem);

// The table without its indexes, and the indexes alone: filling a new table
// in bulk goes faster when the indexes are built afterwards.
bool CreateTable(MemberConnection &connection);
bool CreateIndexes(MemberConnection &connection);

// The user's words for an error of the database engine.
QString DescribeError(const QSqlError &error);

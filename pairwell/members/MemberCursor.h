#pragma once

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberDatabase.h"

#include <optional>

// A browsing view's current row over People in stored order (rowid). It
// holds no rows, only the position: every move is one "next row after this
// one" look-up, so a table of a million members browses as fast as ten.
//
// Moves that find no row leave the cursor where it was. A failed database
// operation leaves it where it was too and keeps the problem in
// lastProblem().
class MemberCursor {
public:
    explicit MemberCursor(QString databasePath = DefaultDatabasePath());

    void setDatabasePath(const QString &databasePath);
    const QString &databasePath() const { return m_path; }

    bool MoveFirst();
    bool MovePrevious();
    bool MoveNext();
    bool MoveLast();
    // The first row, or the next one after the current row, whose LastName
    // equals `lastName` (letter case ignored). False when there is none
    // (the cursor does not move).
    bool FindFirst(const QString &lastName);
    bool FindNext(const QString &lastName);
    // Deletes the current row; the cursor then has no row until it moves.
    bool DeleteCurrent();
    // Writes the member's thirteen values into the current row as they are.
    bool WriteBack(const Member &member);
    // Re-reads the table and moves to its first row.
    bool Refresh() { return MoveFirst(); }

    bool hasRow() const { return m_rowId >= 0; }
    qint64 rowId() const { return m_rowId; }
    // The current row's stored values; nothing when there is no current row
    // or it was removed by someone else.
    std::optional<Member> Current();

    bool failed() const { return !m_problem.file.isEmpty(); }
    const DatabaseProblem &lastProblem() const { return m_problem; }

private:
    // Runs a query that yields at most one rowid; moves there when found.
    bool seek(const QString &statement, const QVariantList &values);
    bool recordFailure(MemberConnection &connection);

    QString m_path;
    qint64 m_rowId = -1;
    DatabaseProblem m_problem;
};

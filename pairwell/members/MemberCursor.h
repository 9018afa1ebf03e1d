#pragma once

#include "pairwell/members/Member.h"
#include "pairwell/members/MemberDatabase.h"

#include <QVariant>
#include <functional>
#include <optional>

// A browsing view's current row over People in stored order (rowid). It
// holds no rows, only the position: every move is one "next row after this
// one" look-up, so a table of a million members browses as fast as ten.
//
// Moves that find no row leave the cursor where it was. A failed database
// operation leaves it where it was too and keeps the problem in
// lastProblem().
//
// Other programs may change the table while the cursor stands on a row. A
// write or delete reaches the row as Current() last read it, or nothing:
// when that row is gone (or another took its place) or another program
// changed its values since, nothing is written, the call returns false and
// lastOutcome() tells which.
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
    // Writes the member's values into the current row as they are; values
    // equal to those read are left as stored, in whatever form.
    bool WriteBack(const Member &member);
    // What became of the last DeleteCurrent or WriteBack. After
    // ChangedMeanwhile the cursor holds the row as it is now stored
    // (StoredMember), so doing the same again writes over the other
    // program's change.
    WriteOutcome lastOutcome() const { return m_outcome; }
    // The current row's values as last read from the table (by Current, a
    // write, or the check of a write that found them changed).
    std::optional<Member> StoredMember() const;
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
    // Runs a query that yields at most one row number and tag; moves there
    // when found. `byKeys`: the query compares on the key columns.
    bool seek(const QString &statement, const QVariantList &values, bool byKeys = false);
    bool recordFailure(MemberConnection &connection);
    // Within a write transaction: whether the current row is still the one
    // read, with the values read. Reads its values now into `stored`.
    WriteOutcome checkRow(MemberConnection &connection, QVariantList *stored);
    // Runs `work` on the checked row in one write transaction.
    bool writeChecked(const std::function<bool(MemberConnection &, const QVariantList &stored)> &work);

    QString m_path;
    qint64 m_rowId = -1;
    QVariant m_rowTag;                  // tag of the row moved to or read
    std::optional<QVariantList> m_read; // its thirteen values as last read
    WriteOutcome m_outcome = WriteOutcome::Written;
    DatabaseProblem m_problem;
};

#pragma once

#include "pairwell/members/MemberDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>

// Moving members between databases: a whole table from one database to
// another (an SQLite file to a shared server, or back), and members from a
// CSV file that a legacy member table exports.

// How far a copy or import has come: `done` of `total` members.
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

struct CopyReport {
    qint64 copied = 0;
};

// Copies every member of `from` to `to` (each a file path or a
// postgresql:// address), in stored order, in one transaction of the
// target. A target that holds members already is refused unless `replace`
// (its members are then removed first). The target's count is checked
// against the source's before anything is kept. False with `problem` set,
// the target unchanged.
bool CopyMembers(const QString &from, const QString &to, bool replace, CopyReport *report, DatabaseProblem *problem,
                 const TransferProgress &progress = {});

struct ImportReport {
    qint64 added = 0;
    // One line per refused row: "line N: reason".
    QStringList refusals;
};

// Adds the members of the CSV file `csvPath` (UTF-8; comma-separated as
// RFC 4180 writes it; a header row of the table's column names, in any
// order and letter case, FirstName, LastName and HomePhone among them) to
// the database `to`. A row is refused, with its line and the reason, when
// its member fails the checks of "Save All Info", an answer is no whole
// number, or a member with its name and phone exists already; the other
// rows are added. False with `problem` set when the file cannot be used
// (nothing is added then) or the database fails (the members added before
// stay; `report` counts them).
bool ImportMembers(const QString &csvPath, const QString &to, ImportReport *report, DatabaseProblem *problem,
                   const TransferProgress &progress = {});

// A CSV text split into rows of fields (RFC 4180: quoted fields may hold
// commas, line breaks and quotes written twice), each with the line it
// begins on. False with `problem` set when a quote is left open.
struct CsvRow {
    qint64 line = 0;
    QStringList fields;
};
bool SplitCsv(const QString &text, QList<CsvRow> *rows, QString *problem);

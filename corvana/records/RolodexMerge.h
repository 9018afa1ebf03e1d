#pragma once

#include <QStringList>

// Puts this window's changes on top of a rolodex file that another program
// changed meanwhile. A contact is known by its name (the k-th contact of a
// name in one list is the k-th of that name in the others), and a side
// changed it when its record differs from the one both started from (added
// and deleted contacts included).
//
// - Changed on one side only: that side's version, deletions included.
// - Changed on both sides to the same record: that record.
// - Changed on both sides differently: this window's version, unless one
//   side deleted the contact, which is then kept as the other side changed
//   it; nothing anybody edited is dropped. These contacts are listed.
//
// The result keeps the order of the file on disk; contacts this window
// added follow in this window's order.
struct RolodexMerge {
    QStringList records;
    // Names of the contacts both sides changed differently, in result order.
    QStringList changedOnBothSides;
    // Contacts this window changed, added or deleted (0: the result is the
    // file on disk).
    qsizetype ownChanges = 0;
};

// `base`: the records as this window last read or wrote the file; `ours`:
// this window's records now (deleted ones left out); `theirs`: the file on
// disk now.
RolodexMerge mergeRolodex(const QStringList &base, const QStringList &ours, const QStringList &theirs);

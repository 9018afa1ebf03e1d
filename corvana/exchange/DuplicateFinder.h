#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Contacts that may be the same person, found by what they share. Nothing
// is merged here: the groups are offered to the user, who merges
// (ContactMerge.h).

// Why the contacts of a group are together; a group can have several
// reasons, each linking some of its contacts.
enum class DuplicateReason {
    SameName = 0x1,  // names equal as nameKey folds them
    SamePhone = 0x2, // a telephone-type number, as phoneKey reads it
    SameEmail = 0x4, // an e-mail address, letter case ignored
};
Q_DECLARE_FLAGS(DuplicateReasons, DuplicateReason)
Q_DECLARE_OPERATORS_FOR_FLAGS(DuplicateReasons)

struct DuplicateGroup {
    QList<qsizetype> positions; // places in the collection, ascending
    DuplicateReasons reasons;
};

// The groups of `records` (every contact's record string in collection
// order, deleted ones as "*", as clsRolodex::AllRecords gives them): two
// contacts are in one group when they share a name key, a telephone-type
// number or an e-mail address, directly or through other contacts of the
// group. Groups come in the order of their first contact; contacts that
// share nothing are in none. Time grows with the number of contacts, not
// with the number of pairs.
QList<DuplicateGroup> findDuplicates(const QStringList &records);

// The name as compared: accents and letter case folded away, the words
// (runs of letters and digits; apostrophes join, other characters part
// them) sorted and run together, so "Baker, Thomas", "thomas  baker" and
// "Thomas Bäker" give the same key. Empty when the name has no letter or
// digit: such names match nothing.
QString nameKey(QStringView name);

// The digits of a telephone-type number that identify it: leading zeros
// (trunk and international prefixes) left out, at most the last fifteen;
// empty when fewer than seven digits are left. Two numbers are the same
// when the shorter key ends the longer one, so "030 1234567" is
// "+49 30 1234567". A field can hold several numbers, separated by "," or
// ";".
QStringList phoneKeys(QStringView field);

// The address as compared (letter case folded, "mailto:" and a display
// name in front of "<...>" left out); empty when the field holds no
// address with text on both sides of an "@".
QString emailKey(QStringView field);

#pragma once

#include "corvana/records/clsCorvana.h"

#include <QString>
#include <vector>

class NameList;
class StatusLine;

// All contacts of the open rolodex file, in the order they were added
// (file order after a load, new contacts at the end). Deleted contacts stay
// as "*" records until the collection is emptied; they are neither listed
// nor written. Look-ups by name find the first contact, in collection
// order, whose name equals the given text exactly.
class clsRolodex {
public:
    // `status` and `nameList` are the main window's status bar and name
    // list, which a load reports its progress to and fills.
    clsRolodex(StatusLine &status, NameList &nameList);
    ~clsRolodex();

    // Names of every contact whose record string contains `sSearch`
    // (ignoring letter case), each followed by a TAB.
    QString GlobalSearch(const QString &sSearch) const;
    void AddNewAddress(const QString &sSTR);
    // Contacts held, deleted ones included.
    qsizetype TotalRecords() const;
    void DeleteAddress(const QString &sName);
    void EmptyCollection();
    void FillListBox(NameList &listbox, const QString &sHighName) const;
    QString GetAddress(const QString &sName) const;
    // True when the file was written; on failure the box was shown and the
    // previous file is left as it was.
    bool SaveFile(const QString &sFile);
    // True when the whole file was read; on failure the box was shown and
    // the contacts read so far stay.
    bool GetFile(const QString &sFile);
    // `namesChanged`, when given, tells whether the name list must be
    // filled again to show the collection: a contact was added or renamed,
    // or the list has not shown the collection since it last changed (a
    // load that failed half-way keeps what it read without listing it).
    qint16 UpdateAddress(const QString &sName, const QString &sAddress, bool *namesChanged = nullptr);

private:
    struct Private;
    Private *d;
};

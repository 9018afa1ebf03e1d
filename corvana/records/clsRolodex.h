#pragma once

#include "corvana/records/FileProblem.h"
#include "corvana/records/FileSnapshot.h"
#include "corvana/records/RolodexFile.h"
#include "corvana/records/RolodexMerge.h"
#include "corvana/records/clsCorvana.h"

#include <QString>
#include <vector>

class NameList;
class StatusLine;

// The file on disk as another program left it, read and merged with the
// collection's changes, ready to take its place (clsRolodex::ApplyReload).
struct ReloadPlan {
    QString path;
    QString failure; // the system's description when the file could not be read
    RolodexMerge merge;
    QStringList fileRecords;
    RolodexFormat format;
    FileSnapshot snapshot;
};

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
    Q_DISABLE_COPY_MOVE(clsRolodex) // owns its contacts and index through d

    // Names of every contact whose record string contains `sSearch`
    // (ignoring letter case), each followed by a TAB.
    QString GlobalSearch(const QString &sSearch) const;
    void AddNewAddress(const QString &sSTR);
    // Contacts held, deleted ones included.
    qsizetype TotalRecords() const;
    // Marks the first contact named `sName` deleted. The empty name counts
    // like any other, so the caller passes a name only when it has one to
    // delete (a current entry of the name list).
    void DeleteAddress(const QString &sName);
    void EmptyCollection();
    void FillListBox(NameList &listbox, const QString &sHighName) const;
    // The name list shows every contact's name as the collection holds it.
    bool NamesListed() const;
    QString GetAddress(const QString &sName) const;
    // Writes the file and records it as the last file. On failure the
    // previous file is left as it was. The window shows what went wrong,
    // and keeps the hourglass up while this runs.
    [[nodiscard]] FileOutcome SaveFile(const QString &sFile);
    // Reads the whole file, fills the name list and says "Ready...". On
    // failure the contacts read so far stay. The window shows what went
    // wrong, and keeps the hourglass up while this runs.
    [[nodiscard]] FileOutcome GetFile(const QString &sFile);
    // Empty or only spaces: no name for a contact, so adding refuses it and
    // writing back stores nothing.
    static bool IsBlankName(const QString &sName);
    // `namesChanged`, when given, tells whether the names changed: a
    // contact was added or renamed, or the list has not shown the
    // collection since it last changed (a load that failed half-way keeps
    // what it read without listing it). Does nothing for a blank name (see
    // IsBlankName).
    //
    // Adding, deleting and renaming a contact change its entry of the name
    // list and no other, as long as the list shows the collection
    // (NamesListed); otherwise it waits for FillListBox.
    qint16 UpdateAddress(const QString &sName, const QString &sAddress, bool *namesChanged = nullptr);

    // Contacts by their place in the collection, for work that must reach
    // a contact whose name another contact before it also has (merging
    // duplicates). Every contact's record string in collection order,
    // deleted ones as "*": the positions the two changes below take.
    QStringList AllRecords() const;
    // The contact at `position` gets the record string `sAddress` (made one
    // line), or is marked deleted; its entry of the name list follows, as
    // for UpdateAddress and DeleteAddress. A position past the end changes
    // nothing.
    void ReplaceAddressAt(qsizetype position, const QString &sAddress);
    void DeleteAddressAt(qsizetype position);

    // Other programs writing the same file. The collection remembers the
    // file it last read or wrote and what that file held then.
    //
    // The collection starts empty for `sFile` (a new file): what is there
    // now may be replaced by the first save without a question.
    void AdoptFile(const QString &sFile);
    // How `sFile` stands against what the collection last read from or
    // wrote to it; a file it never read or wrote counts as changed when it
    // exists. `quick` as for compareWithDisk.
    FileOnDisk CheckFileOnDisk(const QString &sFile, bool quick = false) const;
    // Contacts were added, changed or deleted since the file was last read
    // or written.
    bool HasUnsavedChanges() const;
    // Reads `sFile` as it is now and merges the collection's changes since
    // it was last read or written into it (RolodexMerge).
    ReloadPlan PlanReload(const QString &sFile) const;
    // The merged contacts replace the collection, which from now on counts
    // the file as read when the plan was made. The name list is to be
    // filled again.
    void ApplyReload(const ReloadPlan &plan);

private:
    struct Private;
    Private *d;
};

#include "corvana/records/clsRolodex.h"

#include "corvana/records/CaseFolding.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameIndex.h"
#include "corvana/records/NameList.h"
#include "corvana/records/RolodexFile.h"
#include "corvana/records/StatusLine.h"
#include "corvana/settings/Settings.h"

#include <limits>
#include <new>

namespace {

const QString ProgressText = QStringLiteral("Getting entry %1");
const QString ReadyText = QStringLiteral("Ready...");
constexpr int ProgressEvery = 100;

// A record string is one line of the file, so it can hold no line break:
// each CR LF, CR or LF becomes a space, as the file would otherwise split
// the contact in two.
QString asOneLine(const QString &record)
{
    if (!record.contains(QLatin1Char('\r')) && !record.contains(QLatin1Char('\n')))
        return record;
    QString line = record;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

struct clsRolodex::Private {
    Private(StatusLine &statusLine, NameList &names)
        : status(statusLine)
        , nameList(names)
    {
    }

    StatusLine &status;
    NameList &nameList;
    std::vector<clsCorvana> contacts;
    NameIndex index;
    RolodexFormat format;
    // False from a change of the names until `nameList` is filled again.
    bool namesListed = true;
    // The file last read or written, what it held then and whether a
    // contact changed since.
    QString knownPath;
    FileSnapshot known;
    QStringList knownRecords;
    bool modified = false;

    void remember(const QString &path, const FileSnapshot &snapshot, QStringList records)
    {
        knownPath = path;
        known = snapshot;
        knownRecords = std::move(records);
        modified = false;
    }

    // The records a save writes: every contact not deleted.
    QStringList liveRecords() const
    {
        QStringList records;
        records.reserve(qsizetype(contacts.size()));
        for (const clsCorvana &contact : contacts) {
            if (contact.Address() != DeletedRecord)
                records.append(contact.Address());
        }
        return records;
    }

    bool nameListCurrent() const { return namesListed || (contacts.empty() && nameList.count() == 0); }

    // Deleted contacts are not listed.
    static bool listed(QStringView name) { return name != DeletedRecord; }

    // How many contacts before `position` are named exactly `name`: in the
    // name list, their entries come before this one's.
    qsizetype namedBefore(qsizetype position, QStringView name) const
    {
        qsizetype before = 0;
        index.find(NameIndex::keyOf(name), [&](qsizetype p) {
            if (p >= position)
                return true;
            if (recordName(contacts[size_t(p)].Address()) == name)
                ++before;
            return false;
        });
        return before;
    }

    // Keeps the name list in step with the contact at `position`, which was
    // named `oldName`: its entry comes, goes or moves. Entries of equal
    // text look alike, so the first entry of `oldName` stands for the
    // contact's own when a contact before it has that name too. A list
    // that does not show the collection is left for a refill.
    void relist(qsizetype position, const QString &oldName)
    {
        if (!nameListCurrent())
            return;
        const QString newName = recordName(contacts[size_t(position)].Address()).toString();
        if (newName == oldName)
            return;
        const int oldEntry = listed(oldName) ? nameList.indexOf(oldName) : -1;
        if (listed(newName)) {
            const qsizetype equalBefore = namedBefore(position, newName);
            if (oldEntry >= 0)
                nameList.renameEntry(oldEntry, newName, equalBefore);
            else
                nameList.insertEntry(newName, equalBefore);
        } else if (oldEntry >= 0) {
            nameList.removeEntry(oldEntry);
        }
        namesListed = true;
    }

    static quint64 keyOf(const clsCorvana &contact) { return NameIndex::keyOf(recordName(contact.Address())); }

    // Position of the first contact named `name`, or -1.
    qsizetype find(const QString &name) const
    {
        return index.find(NameIndex::keyOf(name),
                          [&](qsizetype p) { return recordName(contacts[size_t(p)].Address()) == name; });
    }

    void append(QString record)
    {
        contacts.emplace_back(std::move(record));
        index.append(qsizetype(contacts.size()) - 1, keyOf(contacts.back()));
    }

    // Gives the contact at `position` a new record string, moving it to its
    // new name in the index.
    void replace(qsizetype position, QString record)
    {
        clsCorvana &contact = contacts[size_t(position)];
        const quint64 oldKey = keyOf(contact);
        contact.setAddress(record);
        const quint64 newKey = keyOf(contact);
        if (newKey != oldKey) {
            index.remove(position, oldKey);
            index.insert(position, newKey);
        }
    }
};

clsRolodex::clsRolodex(StatusLine &status, NameList &nameList)
    : d(new Private(status, nameList))
{
}

clsRolodex::~clsRolodex()
{
    delete d;
}

QString clsRolodex::GlobalSearch(const QString &sSearch) const
{
    QString result;
    const QString search = foldedText(sSearch);
    for (const clsCorvana &contact : d->contacts) {
        const QString &record = contact.Address();
        // Nothing is found in an empty record, not even the empty text.
        if (!record.isEmpty() && indexOfFolded(record, search) >= 0) {
            result += recordName(record);
            result += TAB;
        }
    }
    return result;
}

void clsRolodex::AddNewAddress(const QString &sSTR)
{
    if (sSTR.isEmpty())
        return;
    const bool wasListed = d->nameListCurrent();
    d->append(asOneLine(sSTR));
    d->namesListed = false;
    d->modified = true;
    if (wasListed) {
        // The newest contact comes after every other of its name.
        const QString name = recordName(d->contacts.back().Address()).toString();
        if (Private::listed(name))
            d->nameList.insertEntry(name, std::numeric_limits<qsizetype>::max());
        d->namesListed = true;
    }
}

qsizetype clsRolodex::TotalRecords() const
{
    return qsizetype(d->contacts.size());
}

void clsRolodex::DeleteAddress(const QString &sName)
{
    // The empty name is looked up like any other: a file can bring in a
    // contact whose name is only spaces, and its empty list entry must be
    // deletable.
    const qsizetype position = d->find(sName);
    if (position >= 0) {
        const QString name = recordName(d->contacts[size_t(position)].Address()).toString();
        d->replace(position, DeletedRecord);
        d->modified = true;
        d->relist(position, name);
    }
}

void clsRolodex::EmptyCollection()
{
    d->contacts.clear();
    d->contacts.shrink_to_fit();
    d->index.clear();
    d->format = RolodexFormat();
    d->namesListed = false;
    d->remember(QString(), FileSnapshot(), QStringList());
}

void clsRolodex::FillListBox(NameList &listbox, const QString &sHighName) const
{
    QStringList names;
    names.reserve(qsizetype(d->contacts.size()));
    for (const clsCorvana &contact : d->contacts) {
        const QStringView name = recordName(contact.Address());
        if (name != DeletedRecord)
            names.append(name.toString());
    }
    listbox.setNames(std::move(names));
    if (&listbox == &d->nameList)
        d->namesListed = true;

    listbox.selectEntriesNamed(sHighName);
}

QString clsRolodex::GetAddress(const QString &sName) const
{
    const qsizetype position = d->find(sName);
    return position >= 0 ? d->contacts[size_t(position)].Address() : QString();
}

FileOutcome clsRolodex::SaveFile(const QString &sFile)
{
    FileOutcome outcome;
    QString failure;
    FileSnapshot written;
    try {
        failure = writeRolodexFile(sFile, d->contacts, d->format, &written);
        if (failure.isEmpty())
            d->remember(sFile, written, d->liveRecords());
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("Out of memory");
    }
    if (!failure.isEmpty()) {
        outcome.failure = FileProblem{FileProblem::Step::Saving, sFile, failure};
        return outcome;
    }
    SaveLastFile(sFile, outcome.settings);
    return outcome;
}

FileOutcome clsRolodex::GetFile(const QString &sFile)
{
    RolodexLineReader reader(sFile);
    RolodexLineDecoder decoder;
    const size_t firstNew = d->contacts.size();
    QString firstLine;
    QString failure;
    bool opened = false;
    try {
        opened = reader.open();
        if (opened) {
            QByteArrayView bytes;
            qint64 count = 0;
            while (reader.next(bytes)) {
                bool switched = false;
                QString line = decoder.decode(bytes, switched);
                if (switched) {
                    // Every line so far was valid UTF-8, but the file is not.
                    for (size_t i = firstNew; i < d->contacts.size(); ++i)
                        d->contacts[i].setAddress(RolodexLineDecoder::redecode(d->contacts[i].Address()));
                    firstLine = RolodexLineDecoder::redecode(firstLine);
                }
                if (count == 0)
                    firstLine = line;
                if (!line.isEmpty())
                    d->contacts.emplace_back(std::move(line));
                ++count;
                if (count % ProgressEvery == 0)
                    d->status.setStatusText(ProgressText.arg(count), true);
            }
        }
        if (reader.failed())
            failure = reader.errorString();
    } catch (const std::bad_alloc &) {
        failure = QStringLiteral("Out of memory");
    }

    // Index what was read, whether the whole file or the part before a
    // failure: those contacts stay.
    d->index.reserveChain(qsizetype(d->contacts.size()));
    for (size_t i = firstNew; i < d->contacts.size(); ++i)
        d->index.append(qsizetype(i), Private::keyOf(d->contacts[i]));
    if (opened)
        d->format = RolodexFormat{decoder.encoding(), reader.hadByteOrderMark()};
    {
        QStringList read;
        read.reserve(qsizetype(d->contacts.size() - firstNew));
        for (size_t i = firstNew; i < d->contacts.size(); ++i)
            read.append(d->contacts[i].Address());
        // A file read only in part is known by what it holds, so a later
        // save does not take it for another program's change.
        d->remember(sFile, opened && failure.isEmpty() ? reader.snapshot() : FileSnapshot::of(sFile), std::move(read));
    }
    if (d->contacts.size() > firstNew)
        d->namesListed = false;

    FileOutcome outcome;
    if (!failure.isEmpty()) {
        outcome.failure = FileProblem{FileProblem::Step::Getting, sFile, failure};
        return outcome;
    }

    FillListBox(d->nameList, Delimiter(firstLine, TAB, FieldName));
    if (d->nameList.count() > 0) {
        d->nameList.clearSelection();
        d->nameList.setSelected(0, true);
        d->nameList.setCurrentIndex(0);
    }
    d->status.setStatusText(ReadyText);
    return outcome;
}

bool clsRolodex::NamesListed() const
{
    return d->nameListCurrent();
}

bool clsRolodex::IsBlankName(const QString &sName)
{
    return platform::trimSpaces(sName).isEmpty();
}

qint16 clsRolodex::UpdateAddress(const QString &sName, const QString &sAddress, bool *namesChanged)
{
    // A name of spaces would never find the contact it stored (names are
    // read without their end spaces), so every write-back would add one.
    bool renamed = false; // or added
    if (!IsBlankName(sName)) {
        const qsizetype position = d->find(sName);
        if (position >= 0) {
            QString record = asOneLine(sAddress);
            const QString &old = d->contacts[size_t(position)].Address();
            const QString oldName = recordName(old).toString();
            if (record != old)
                d->modified = true;
            renamed = recordName(record) != oldName;
            d->replace(position, std::move(record));
            d->relist(position, oldName);
        } else {
            renamed = !sAddress.isEmpty();
            AddNewAddress(sAddress);
        }
    }
    if (namesChanged)
        *namesChanged = renamed || !d->nameListCurrent();
    return 0;
}

QStringList clsRolodex::AllRecords() const
{
    QStringList records;
    records.reserve(qsizetype(d->contacts.size()));
    for (const clsCorvana &contact : d->contacts)
        records.append(contact.Address());
    return records;
}

void clsRolodex::ReplaceAddressAt(qsizetype position, const QString &sAddress)
{
    if (position < 0 || position >= qsizetype(d->contacts.size()))
        return;
    QString record = asOneLine(sAddress);
    const QString &old = d->contacts[size_t(position)].Address();
    if (record == old)
        return;
    const QString oldName = recordName(old).toString();
    d->replace(position, std::move(record));
    d->modified = true;
    d->relist(position, oldName);
}

void clsRolodex::DeleteAddressAt(qsizetype position)
{
    ReplaceAddressAt(position, DeletedRecord);
}

void clsRolodex::AdoptFile(const QString &sFile)
{
    d->remember(sFile, FileSnapshot::of(sFile), QStringList());
}

FileOnDisk clsRolodex::CheckFileOnDisk(const QString &sFile, bool quick) const
{
    return compareWithDisk(sFile == d->knownPath ? d->known : FileSnapshot(), sFile, quick);
}

bool clsRolodex::HasUnsavedChanges() const
{
    return d->modified;
}

ReloadPlan clsRolodex::PlanReload(const QString &sFile) const
{
    ReloadPlan plan;
    plan.path = sFile;
    try {
        plan.failure = readRolodexRecords(sFile, plan.fileRecords, plan.format, plan.snapshot);
        if (plan.failure.isEmpty())
            plan.merge = mergeRolodex(d->knownRecords, d->liveRecords(), plan.fileRecords);
    } catch (const std::bad_alloc &) {
        plan.failure = QStringLiteral("Out of memory");
    }
    return plan;
}

void clsRolodex::ApplyReload(const ReloadPlan &plan)
{
    d->contacts.clear();
    d->index.clear();
    d->contacts.reserve(size_t(plan.merge.records.size()));
    d->index.reserveChain(plan.merge.records.size());
    for (const QString &record : plan.merge.records)
        d->append(record);
    d->format = plan.format;
    d->namesListed = false;
    d->remember(plan.path, plan.snapshot, plan.fileRecords);
    d->modified = plan.merge.ownChanges > 0;
}

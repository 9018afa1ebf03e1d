#include "corvana/records/clsRolodex.h"

#include "corvana/records/CaseFolding.h"
#include "corvana/records/ContactStore.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameIndex.h"
#include "corvana/records/NameList.h"
#include "corvana/records/NameTexts.h"
#include "corvana/records/RolodexFile.h"
#include "corvana/records/StatusLine.h"
#include "corvana/records/TextCodec.h"
#include "corvana/settings/Settings.h"

#include <future>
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
    using Place = ContactStore::Place;

    Private(StatusLine &statusLine, NameList &names)
        : status(statusLine)
        , nameList(names)
    {
    }

    StatusLine &status;
    NameList &nameList;
    ContactStore contacts;
    NameIndex index;
    RolodexFormat format;
    // False from a change of the names until `nameList` is filled again.
    bool namesListed = true;
    // The file last read or written, what it held then (places in
    // `contacts`' blocks, which keep the old versions of changed records)
    // and whether a contact changed since.
    QString knownPath;
    FileSnapshot known;
    std::vector<Place> knownRecords;
    bool modified = false;

    void remember(const QString &path, const FileSnapshot &snapshot, std::vector<Place> records)
    {
        knownPath = path;
        known = snapshot;
        knownRecords = std::move(records);
        modified = false;
    }

    // The records a save writes: every contact not deleted.
    std::vector<Place> livePlaces() const
    {
        std::vector<Place> places;
        places.reserve(size_t(contacts.size()));
        for (qsizetype i = 0; i < contacts.size(); ++i) {
            if (!contacts.isDeleted(i))
                places.push_back(contacts.place(i));
        }
        return places;
    }

    QStringList texts(const std::vector<Place> &places) const
    {
        QStringList records;
        records.reserve(qsizetype(places.size()));
        for (const Place &place : places)
            records.append(contacts.textAt(place));
        return records;
    }

    bool nameListCurrent() const { return namesListed || (contacts.isEmpty() && nameList.count() == 0); }

    // Deleted contacts are not listed.
    static bool listed(QStringView name) { return name != DeletedRecord; }

    // How many contacts before `position` are named exactly `name`: in the
    // name list, their entries come before this one's.
    qsizetype namedBefore(qsizetype position, QByteArrayView name) const
    {
        qsizetype before = 0;
        index.find(NameIndex::keyOf(name), [&](qsizetype p) {
            if (p >= position)
                return true;
            if (contacts.nameUtf8(p) == name)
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
        const QString newName = contacts.name(position);
        if (newName == oldName)
            return;
        const int oldEntry = listed(oldName) ? nameList.indexOf(oldName) : -1;
        if (listed(newName)) {
            const qsizetype equalBefore = namedBefore(position, contacts.nameUtf8(position));
            if (oldEntry >= 0)
                nameList.renameEntry(oldEntry, newName, equalBefore);
            else
                nameList.insertEntry(newName, equalBefore);
        } else if (oldEntry >= 0) {
            nameList.removeEntry(oldEntry);
        }
        namesListed = true;
    }

    quint64 keyAt(qsizetype position) const { return NameIndex::keyOf(contacts.nameUtf8(position)); }

    // Position of the first contact named `name`, or -1.
    qsizetype find(const QString &name) const
    {
        const QByteArray wanted = name.toUtf8();
        return index.find(NameIndex::keyOf(wanted), [&](qsizetype p) { return contacts.nameUtf8(p) == wanted; });
    }

    void append(QStringView record)
    {
        contacts.append(record);
        index.append(contacts.size() - 1, keyAt(contacts.size() - 1));
    }

    // Gives the contact at `position` a new record string, moving it to its
    // new name in the index.
    void replace(qsizetype position, QStringView record)
    {
        const quint64 oldKey = keyAt(position);
        contacts.set(position, record);
        const quint64 newKey = keyAt(position);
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
    std::vector<char16_t> buffer;
    for (qsizetype i = 0; i < d->contacts.size(); ++i) {
        const QStringView record = d->contacts.decode(i, buffer);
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
        const QString name = d->contacts.name(d->contacts.size() - 1);
        if (Private::listed(name))
            d->nameList.insertEntry(name, std::numeric_limits<qsizetype>::max());
        d->namesListed = true;
    }
}

qsizetype clsRolodex::TotalRecords() const
{
    return d->contacts.size();
}

void clsRolodex::DeleteAddress(const QString &sName)
{
    // The empty name is looked up like any other: a file can bring in a
    // contact whose name is only spaces, and its empty list entry must be
    // deletable.
    const qsizetype position = d->find(sName);
    if (position >= 0) {
        const QString name = d->contacts.name(position);
        d->replace(position, DeletedRecord);
        d->modified = true;
        d->relist(position, name);
    }
}

void clsRolodex::EmptyCollection()
{
    d->contacts.clear();
    d->index.clear();
    d->format = RolodexFormat();
    d->namesListed = false;
    d->remember(QString(), FileSnapshot(), {});
}

void clsRolodex::FillListBox(NameList &listbox, const QString &sHighName) const
{
    // The names go to the list in blocks of their own, decoded straight
    // from the records: no string per name.
    NameTexts names;
    names.reserve(d->contacts.size());
    for (qsizetype i = 0; i < d->contacts.size(); ++i) {
        const QByteArrayView name = d->contacts.nameUtf8(i);
        if (name != "*")
            names.appendUtf8(name);
    }
    listbox.setNames(std::move(names));
    if (&listbox == &d->nameList)
        d->namesListed = true;

    listbox.selectEntriesNamed(sHighName);
}

QString clsRolodex::GetAddress(const QString &sName) const
{
    const qsizetype position = d->find(sName);
    return position >= 0 ? d->contacts.text(position) : QString();
}

FileOutcome clsRolodex::SaveFile(const QString &sFile)
{
    FileOutcome outcome;
    QString failure;
    FileSnapshot written;
    try {
        failure = writeRolodexFile(sFile, d->contacts, d->format, &written);
        if (failure.isEmpty()) {
            // What was replaced since the last read or save is no longer
            // needed for a merge: the file now holds the collection.
            d->contacts.compact();
            d->remember(sFile, written, d->livePlaces());
        }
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
    const qsizetype firstNew = d->contacts.size();
    QByteArray firstLine;
    QString failure;
    bool opened = false;
    try {
        opened = reader.open();
        if (opened) {
            QByteArrayView bytes;
            QByteArray converted;
            qint64 count = 0;
            while (reader.next(bytes)) {
                bool switched = false;
                const QByteArrayView line = decoder.toUtf8(bytes, converted, switched);
                if (switched) {
                    // Every line so far was valid UTF-8, kept as it was
                    // read, but the file is not.
                    for (qsizetype i = firstNew; i < d->contacts.size(); ++i)
                        d->contacts.set(i, decodeWindows1252(d->contacts.utf8(i)));
                }
                if (count == 0)
                    firstLine = bytes.toByteArray();
                if (!line.isEmpty())
                    d->contacts.appendUtf8(line);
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
    // failure: those contacts stay. The index is made on another processor
    // while this one fills the name list; both only read the contacts.
    auto indexRead = [this, firstNew] {
        d->index.reserveChain(d->contacts.size());
        for (qsizetype i = firstNew; i < d->contacts.size(); ++i)
            d->index.append(i, d->keyAt(i));
    };
    std::future<void> indexing;
    if (failure.isEmpty() && d->contacts.size() - firstNew >= 100000)
        indexing = std::async(std::launch::async, indexRead);
    else
        indexRead();
    if (opened)
        d->format = RolodexFormat{decoder.encoding(), reader.hadByteOrderMark()};
    {
        std::vector<Private::Place> read;
        read.reserve(size_t(d->contacts.size() - firstNew));
        for (qsizetype i = firstNew; i < d->contacts.size(); ++i)
            read.push_back(d->contacts.place(i));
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

    const QString firstText = decoder.encoding() == TextEncoding::Utf8 ? QString::fromUtf8(firstLine)
                                                                       : decodeWindows1252(firstLine);
    FillListBox(d->nameList, Delimiter(firstText, TAB, FieldName));
    if (indexing.valid())
        indexing.get();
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
            const QString record = asOneLine(sAddress);
            const QString oldName = d->contacts.name(position);
            if (record != d->contacts.text(position))
                d->modified = true;
            renamed = recordName(record) != oldName;
            d->replace(position, record);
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
    return recordStrings(d->contacts);
}

void clsRolodex::ReplaceAddressAt(qsizetype position, const QString &sAddress)
{
    if (position < 0 || position >= d->contacts.size())
        return;
    const QString record = asOneLine(sAddress);
    if (record == d->contacts.text(position))
        return;
    const QString oldName = d->contacts.name(position);
    d->replace(position, record);
    d->modified = true;
    d->relist(position, oldName);
}

void clsRolodex::DeleteAddressAt(qsizetype position)
{
    ReplaceAddressAt(position, DeletedRecord);
}

void clsRolodex::AdoptFile(const QString &sFile)
{
    d->remember(sFile, FileSnapshot::of(sFile), {});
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
            plan.merge = mergeRolodex(d->texts(d->knownRecords), d->texts(d->livePlaces()), plan.fileRecords);
    } catch (const std::bad_alloc &) {
        plan.failure = QStringLiteral("Out of memory");
    }
    return plan;
}

void clsRolodex::ApplyReload(const ReloadPlan &plan)
{
    d->contacts.clear();
    d->index.clear();
    d->contacts.reserve(plan.merge.records.size());
    d->index.reserveChain(plan.merge.records.size());
    // Most merged records are the file's own strings: those are kept once
    // and remembered as the file's.
    QHash<const QChar *, qsizetype> positionOfText;
    for (const QString &record : plan.merge.records) {
        positionOfText.insert(record.constData(), d->contacts.size());
        d->append(record);
    }
    std::vector<Private::Place> fileRecords;
    fileRecords.reserve(size_t(plan.fileRecords.size()));
    for (const QString &record : plan.fileRecords) {
        const qsizetype position = positionOfText.value(record.constData(), -1);
        fileRecords.push_back(position >= 0 && plan.merge.records.at(position) == record ? d->contacts.place(position)
                                                                                         : d->contacts.keep(record));
    }
    d->format = plan.format;
    d->namesListed = false;
    d->remember(plan.path, plan.snapshot, std::move(fileRecords));
    d->modified = plan.merge.ownChanges > 0;
}

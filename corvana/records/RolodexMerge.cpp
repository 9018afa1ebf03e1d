/*
 * Merges three lists of record strings by keying each record by its name and by how many earlier
 * records in the same list carry that name. Each list is hashed by key. Every key is then decided
 * by comparing both sides against the base. Contacts on disk are decided in disk order first, then
 * this window's contacts that the disk lacks. The shared decide lambda counts own changes and
 * collects conflicting names in the result.
 */
#include "corvana/records/RolodexMerge.h"

#include "corvana/records/FieldParsing.h"

#include <QHash>
#include <optional>

namespace {

// The k-th contact of a name: a key that stays the same on every side.
struct ContactKey {
    QString name;
    qsizetype occurrence = 0;
    bool operator==(const ContactKey &other) const = default;
};

size_t qHash(const ContactKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.occurrence);
}

// Each record of `records` with its key, in list order.
QList<ContactKey> keysOf(const QStringList &records)
{
    QHash<QString, qsizetype> seen;
    QList<ContactKey> keys;
    keys.reserve(records.size());
    for (const QString &record : records) {
        QString name = recordName(record).toString();
        // The first "Ann" gets occurrence 0 and the second gets 1, so keys within one list are
        // unique.
        const qsizetype occurrence = seen[name]++;
        keys.append({std::move(name), occurrence});
    }
    return keys;
}

QHash<ContactKey, QString> byKey(const QStringList &records, const QList<ContactKey> &keys)
{
    QHash<ContactKey, QString> map;
    map.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        map.insert(keys[i], records[i]);
    return map;
}

std::optional<QString> find(const QHash<ContactKey, QString> &map, const ContactKey &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

RolodexMerge mergeRolodex(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    const QList<ContactKey> baseKeys = keysOf(base);
    const QList<ContactKey> ourKeys = keysOf(ours);
    const QList<ContactKey> theirKeys = keysOf(theirs);
    const QHash<ContactKey, QString> baseRecords = byKey(base, baseKeys);
    const QHash<ContactKey, QString> ourRecords = byKey(ours, ourKeys);
    const QHash<ContactKey, QString> theirRecords = byKey(theirs, theirKeys);

    RolodexMerge merge;
    merge.records.reserve(qMax(ours.size(), theirs.size()));
    // One contact whatever the sides did; nullopt stands for "not there".
    const auto decide = [&](const ContactKey &key, const std::optional<QString> &mine,
                            const std::optional<QString> &their) -> std::optional<QString> {
        // A key missing from base gives nullopt, so an added contact differs from the original on
        // the side that added it.
        const std::optional<QString> original = find(baseRecords, key);
        const bool mineChanged = mine != original;
        const bool theirChanged = their != original;
        // A side that made the same change as the other still counts as its own change.
        if (mineChanged)
            ++merge.ownChanges;
        // Unchanged here: the disk's version wins, and a nullopt from it drops the contact.
        if (!mineChanged)
            return their;
        if (!theirChanged || mine == their)
            return mine;
        merge.changedOnBothSides.append(key.name);
        // Example: base "Ann\t1", mine "Ann\t2", theirs deleted: both changed, so mine is kept and
        // "Ann" is listed; with mine deleted instead, theirs is kept.
        return mine ? mine : their;
    };

    for (qsizetype i = 0; i < theirs.size(); ++i) {
        const ContactKey &key = theirKeys[i];
        // A nullopt result leaves the contact out of the merge.
        if (const std::optional<QString> kept = decide(key, find(ourRecords, key), theirs[i]))
            merge.records.append(*kept);
    }
    for (qsizetype i = 0; i < ours.size(); ++i) {
        const ContactKey &key = ourKeys[i];
        // Keys found on disk were already decided in the first loop.
        if (theirRecords.contains(key))
            continue;
        // Absent from disk, so their side is nullopt: a contact the disk deleted and this window
        // left unchanged disappears.
        if (const std::optional<QString> kept = decide(key, ours[i], std::nullopt))
            merge.records.append(*kept);
    }
    // A contact both sides deleted is in neither list and stays deleted.
    return merge;
}

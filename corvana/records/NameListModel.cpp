#include "corvana/records/NameListModel.h"

#include "platform/TrimSpaces.h"

#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Sorting works on the first primary weights of each name (its letters,
// NameCollation), packed into integers, so that most comparisons of a large
// sort touch no string; names that agree in those weights are sorted again
// on the next ones, and names whose letters are all the same by the full
// comparison (accents, then exact text).
constexpr int KeyWords = 4;
constexpr qsizetype WeightsPerKey = 4 * KeyWords;

struct SortKey {
    quint64 words[KeyWords];
    quint32 rest;  // weights left from the key's start; WeightsPerKey + 1 for more
    quint32 index; // position in the caller's list
};

void setSortKey(SortKey &key, const NameCollation &collation, QStringView name, qsizetype from)
{
    quint16 weights[WeightsPerKey + 1];
    const qsizetype n = collation.primaryWeights(name, from, weights, WeightsPerKey + 1);
    std::fill(std::begin(key.words), std::end(key.words), 0);
    for (qsizetype i = 0; i < std::min(n, WeightsPerKey); ++i)
        key.words[i / 4] |= quint64(weights[i]) << (48 - 16 * (i % 4));
    key.rest = quint32(n);
}

bool sameWeights(const SortKey &a, const SortKey &b)
{
    return a.rest == b.rest && std::equal(std::begin(a.words), std::end(a.words), std::begin(b.words));
}

bool keyLess(const SortKey &a, const SortKey &b)
{
    for (int w = 0; w < KeyWords; ++w) {
        if (a.words[w] != b.words[w])
            return a.words[w] < b.words[w];
    }
    if (a.rest != b.rest)
        return a.rest < b.rest;
    return a.index < b.index;
}

// Sorts `keys`, whose names agree in their first `from` primary weights.
void sortKeys(SortKey *begin, SortKey *end, const QStringList &names, const NameCollation &collation, qsizetype from)
{
    std::sort(begin, end, keyLess);
    for (SortKey *run = begin; run != end;) {
        SortKey *runEnd = run + 1;
        while (runEnd != end && sameWeights(*run, *runEnd))
            ++runEnd;
        if (runEnd - run > 1) {
            if (run->rest > WeightsPerKey) {
                for (SortKey *key = run; key != runEnd; ++key)
                    setSortKey(*key, collation, names.at(key->index), from + WeightsPerKey);
                sortKeys(run, runEnd, names, collation, from + WeightsPerKey);
            } else {
                // The same letters: by accents, then exact text, then as given.
                const QString &first = names.at(run->index);
                const bool identical = std::all_of(run + 1, runEnd,
                                                   [&](const SortKey &key) { return names.at(key.index) == first; });
                if (!identical) {
                    std::sort(run, runEnd, [&](const SortKey &a, const SortKey &b) {
                        const int byText = collation.compare(names.at(a.index), names.at(b.index));
                        return byText != 0 ? byText < 0 : a.index < b.index;
                    });
                }
            }
        }
        run = runEnd;
    }
}

} // namespace

class NameListModel::ProgramChange {
public:
    explicit ProgramChange(NameListModel *model)
        : m_model(model)
    {
        ++m_model->m_programChanges;
    }
    ~ProgramChange() { --m_model->m_programChanges; }

private:
    NameListModel *m_model;
};

NameListModel::NameListModel(QObject *parent)
    : NameListModel(QLocale(), parent)
{
}

NameListModel::NameListModel(const QLocale &locale, QObject *parent)
    : QAbstractListModel(parent)
    , m_collation(locale)
    , m_selection(new QItemSelectionModel(this, this))
{
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_programChanges == 0)
            emit currentChosen(current.isValid() ? current.row() : -1);
    });
}

int NameListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant NameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return m_names.at(index.row());
    return {};
}

void NameListModel::clear()
{
    setNames({});
}

void NameListModel::setNames(QStringList names)
{
    m_collation.learn(names);
    const qsizetype count = names.size();
    std::unique_ptr<SortKey[]> keys(new SortKey[size_t(count)]);
    for (qsizetype i = 0; i < count; ++i) {
        keys[i].index = quint32(i);
        setSortKey(keys[i], m_collation, names.at(i), 0);
    }
    sortKeys(keys.get(), keys.get() + count, names, m_collation, 0);
    // Only the order is needed from here on; the keys go before the sorted
    // list is made, so both never take memory at once.
    std::vector<quint32> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = keys[i].index;
    keys.reset();

    QStringList sorted;
    sorted.reserve(count);
    for (const quint32 from : order)
        sorted.append(std::move(names[from]));

    const ProgramChange change(this);
    beginResetModel();
    m_names = std::move(sorted);
    m_likeKeys.clear();
    m_likeKeys.shrink_to_fit();
    m_likeKeysMade = false;
    endResetModel();
}

int NameListModel::count() const
{
    return int(m_names.size());
}

QString NameListModel::entry(int index) const
{
    return index >= 0 && index < m_names.size() ? m_names.at(index) : QString();
}

int NameListModel::indexOf(const QString &name) const
{
    const int first = placeOf(name, 0);
    return first < m_names.size() && m_names.at(first) == name ? first : -1;
}

int NameListModel::placeOf(const QString &name, qsizetype equalBefore) const
{
    const auto first = std::lower_bound(
        m_names.cbegin(), m_names.cend(), name,
        [this](const QString &entry, const QString &wanted) { return m_collation.compare(entry, wanted) < 0; });
    qsizetype place = first - m_names.cbegin();
    for (qsizetype equal = 0; equal < equalBefore && place < m_names.size() && m_names.at(place) == name; ++equal)
        ++place;
    return int(place);
}

int NameListModel::insertEntry(const QString &name, qsizetype equalBefore)
{
    m_collation.learn({name});
    const int row = placeOf(name, equalBefore);
    const ProgramChange change(this);
    beginInsertRows(QModelIndex(), row, row);
    m_names.insert(row, name);
    addLikeKey(name);
    endInsertRows();
    return row;
}

void NameListModel::removeEntry(int index)
{
    if (index < 0 || index >= m_names.size())
        return;
    // The selection model moves the current entry off a removed row: that is
    // the program's doing, not the user's choice.
    const ProgramChange change(this);
    beginRemoveRows(QModelIndex(), index, index);
    removeLikeKey(m_names.at(index));
    m_names.remove(index);
    endRemoveRows();
}

int NameListModel::renameEntry(int index, const QString &name, qsizetype equalBefore)
{
    if (index < 0 || index >= m_names.size())
        return -1;
    if (m_names.at(index) == name)
        return index;
    m_collation.learn({name});
    removeLikeKey(m_names.at(index));
    addLikeKey(name);
    // The entry's old text differs from `name`, so it lies outside the run of
    // equal entries and only shifts the place when it stands before it.
    int place = placeOf(name, equalBefore);
    if (index < place)
        --place;
    const ProgramChange change(this);
    if (place != index) {
        // Qt counts the destination in the rows before the move.
        beginMoveRows(QModelIndex(), index, index, QModelIndex(), place > index ? place + 1 : place);
        m_names.move(index, place);
        m_names[place] = name;
        endMoveRows();
    } else {
        m_names[place] = name;
    }
    const QModelIndex changed = this->index(place);
    emit dataChanged(changed, changed);
    return place;
}

void NameListModel::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_names.size())
        return;
    const ProgramChange change(this);
    m_selection->select(this->index(index), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

bool NameListModel::isSelected(int index) const
{
    if (index < 0 || index >= m_names.size())
        return false;
    return m_selection->isSelected(this->index(index));
}

void NameListModel::clearSelection()
{
    const ProgramChange change(this);
    m_selection->clearSelection();
}

QList<int> NameListModel::selectedIndexes() const
{
    QList<int> rows;
    for (const QItemSelectionRange &range : m_selection->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int NameListModel::currentIndex() const
{
    const QModelIndex current = m_selection->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void NameListModel::setCurrentIndex(int index)
{
    const QModelIndex target = index >= 0 && index < m_names.size() ? this->index(index) : QModelIndex();
    const ProgramChange change(this);
    m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

void NameListModel::selectRuns(const QList<std::pair<int, int>> &runs)
{
    QItemSelection selection;
    for (const auto &[first, last] : runs)
        selection.append(QItemSelectionRange(index(first), index(last)));
    const ProgramChange change(this);
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect);
}

quint64 NameListModel::likeKeyOf(QStringView name)
{
    // A fixed seed: the keys must not change while the list lives.
    constexpr size_t Seed = 0x2545f491;
    const QStringView trimmed = platform::trimSpaces(name);
    const bool ascii = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return quint64(qHash(trimmed.toString().toUpper(), Seed));
    // Most names are ASCII, whose upper case needs neither tables nor memory.
    QVarLengthArray<char16_t, 128> upper(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = trimmed[i].unicode();
        upper[i] = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    return quint64(qHash(QStringView(upper.constData(), upper.size()), Seed));
}

void NameListModel::addLikeKey(QStringView name)
{
    if (!m_likeKeysMade)
        return;
    const quint64 key = likeKeyOf(name);
    m_likeKeys.insert(std::lower_bound(m_likeKeys.begin(), m_likeKeys.end(), key), key);
}

void NameListModel::removeLikeKey(QStringView name)
{
    if (!m_likeKeysMade)
        return;
    const quint64 key = likeKeyOf(name);
    const auto found = std::lower_bound(m_likeKeys.begin(), m_likeKeys.end(), key);
    if (found != m_likeKeys.end() && *found == key)
        m_likeKeys.erase(found);
}

bool NameListModel::hasEntryLike(const QString &name) const
{
    if (!m_likeKeysMade) {
        m_likeKeys.reserve(size_t(m_names.size()));
        for (const QString &entry : m_names)
            m_likeKeys.push_back(likeKeyOf(entry));
        std::sort(m_likeKeys.begin(), m_likeKeys.end());
        m_likeKeysMade = true;
    }
    if (!std::binary_search(m_likeKeys.begin(), m_likeKeys.end(), likeKeyOf(name)))
        return false;
    // Two different names may share a hash, so the entries themselves
    // decide. Only a name that is listed, or one of the rare others with a
    // listed name's hash, takes this walk.
    const QString wanted = platform::trimSpaces(name).toUpper();
    return std::any_of(m_names.cbegin(), m_names.cend(),
                       [&](const QString &entry) { return platform::trimSpaces(entry).toUpper() == wanted; });
}

#include "corvana/records/NameListModel.h"

#include "platform/TrimSpaces.h"

#include <QVarLengthArray>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>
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

// Orders by the weights alone: names that agree in them stay together.
inline bool weightsLess(const SortKey &a, const SortKey &b)
{
    for (int w = 0; w < KeyWords; ++w) {
        if (a.words[w] != b.words[w])
            return a.words[w] < b.words[w];
    }
    return a.rest < b.rest;
}

inline bool keyLess(const SortKey &a, const SortKey &b)
{
    if (weightsLess(a, b))
        return true;
    if (weightsLess(b, a))
        return false;
    return a.index < b.index;
}

// Sorts `keys`, whose names agree in their first `from` primary weights.
void sortKeys(SortKey *begin, SortKey *end, const NameTexts &names, const NameCollation &collation, qsizetype from)
{
    std::sort(begin, end, [](const SortKey &a, const SortKey &b) { return keyLess(a, b); });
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
                const QStringView first = names.at(run->index);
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

// Runs `first` on another thread and `second` on this one, when the list
// is long enough for that to pay; otherwise one after the other.
template <typename First, typename Second>
void inTwo(bool worthIt, First first, Second second)
{
    if (!worthIt || std::thread::hardware_concurrency() < 2) {
        first();
        second();
        return;
    }
    std::future<void> other = std::async(std::launch::async, first);
    second();
    other.get();
}

// The order of `names` as the collation has it; equal names keep their
// order. A long list is sorted in two parts on two processors: the keys are
// split at the median of a sample, so that every name of the first part
// sorts before every name of the second.
std::vector<quint32> sortedOrder(const NameTexts &names, const NameCollation &collation)
{
    const qsizetype count = names.size();
    const bool large = count >= 100000;
    std::unique_ptr<SortKey[]> keys(new SortKey[size_t(count)]);
    auto makeKeys = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            keys[i].index = quint32(i);
            setSortKey(keys[i], collation, names.at(i), 0);
        }
    };
    inTwo(
        large, [&] { makeKeys(0, count / 2); }, [&] { makeKeys(count / 2, count); });

    SortKey *split = keys.get();
    if (large) {
        std::vector<SortKey> sample;
        for (qsizetype i = 0; i < 255; ++i)
            sample.push_back(keys[i * count / 255]);
        std::nth_element(sample.begin(), sample.begin() + 127, sample.end(), keyLess);
        const SortKey middle = sample[127];
        split = std::partition(keys.get(), keys.get() + count,
                               [&](const SortKey &key) { return weightsLess(key, middle); });
    }
    inTwo(
        large, [&] { sortKeys(keys.get(), split, names, collation, 0); },
        [&] { sortKeys(split, keys.get() + count, names, collation, 0); });

    std::vector<quint32> order(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        order[size_t(i)] = keys[i].index;
    return order;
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
        return m_names.at(index.row()).toString();
    return {};
}

void NameListModel::clear()
{
    setNames(NameTexts());
}

void NameListModel::setNames(NameTexts names)
{
    m_collation.learn(names);
    names.permute(sortedOrder(names, m_collation));

    const ProgramChange change(this);
    beginResetModel();
    m_names = std::move(names);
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
    return index >= 0 && index < m_names.size() ? m_names.at(index).toString() : QString();
}

int NameListModel::indexOf(const QString &name) const
{
    const int first = placeOf(name, 0);
    return first < m_names.size() && m_names.at(first) == name ? first : -1;
}

int NameListModel::placeOf(const QString &name, qsizetype equalBefore) const
{
    qsizetype below = 0;
    qsizetype above = m_names.size();
    while (below < above) {
        const qsizetype middle = below + (above - below) / 2;
        if (m_collation.compare(m_names.at(middle), name) < 0)
            below = middle + 1;
        else
            above = middle;
    }
    qsizetype place = below;
    for (qsizetype equal = 0; equal < equalBefore && place < m_names.size() && m_names.at(place) == name; ++equal)
        ++place;
    return int(place);
}

int NameListModel::insertEntry(const QString &name, qsizetype equalBefore)
{
    m_collation.learn(QStringView(name));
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
    m_collation.learn(QStringView(name));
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
        m_names.replace(place, name);
        endMoveRows();
    } else {
        m_names.replace(place, name);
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
        for (qsizetype i = 0; i < m_names.size(); ++i)
            m_likeKeys.push_back(likeKeyOf(m_names.at(i)));
        std::sort(m_likeKeys.begin(), m_likeKeys.end());
        m_likeKeysMade = true;
    }
    if (!std::binary_search(m_likeKeys.begin(), m_likeKeys.end(), likeKeyOf(name)))
        return false;
    // Two different names may share a hash, so the entries themselves
    // decide. Only a name that is listed, or one of the rare others with a
    // listed name's hash, takes this walk.
    const QString wanted = platform::trimSpaces(name).toUpper();
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (platform::trimSpaces(m_names.at(i)).toString().toUpper() == wanted)
            return true;
    }
    return false;
}

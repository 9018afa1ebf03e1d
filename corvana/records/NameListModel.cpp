#include "corvana/records/NameListModel.h"

#include "corvana/records/CaseFolding.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Letter case is ignored unit by unit (CaseFolding.h).
int compareFolded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t fa = foldedUnit(a[i].unicode());
        const char16_t fb = foldedUnit(b[i].unicode());
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The list's order: without regard to case, then by exact text so that
// equal names lie side by side and the order never depends on the input's.
int compareEntries(QStringView a, QStringView b)
{
    const int byFold = compareFolded(a, b);
    return byFold != 0 ? byFold : a.compare(b, Qt::CaseSensitive);
}

// Sorting works on the first folded units of each name, packed into
// integers, so that most comparisons of a large sort touch no string; names
// that agree in those units are sorted again on the next ones.
constexpr int KeyWords = 4;
constexpr qsizetype UnitsPerKey = 4 * KeyWords;

struct SortKey {
    quint64 words[KeyWords];
    quint32 rest;  // units left from the key's start; UnitsPerKey + 1 for more
    quint32 index; // position in the caller's list
};

void setSortKey(SortKey &key, QStringView name, qsizetype from)
{
    std::fill(std::begin(key.words), std::end(key.words), 0);
    const qsizetype left = std::max<qsizetype>(0, name.size() - from);
    const qsizetype n = std::min(left, UnitsPerKey);
    const QChar *units = name.data() + from;
    for (qsizetype i = 0; i < n; ++i)
        key.words[i / 4] |= quint64(foldedUnit(units[i].unicode())) << (48 - 16 * (i % 4));
    key.rest = quint32(std::min(left, UnitsPerKey + 1));
}

bool sameUnits(const SortKey &a, const SortKey &b)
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

// Sorts `keys`, whose names agree in their first `from` folded units.
void sortKeys(SortKey *begin, SortKey *end, const QStringList &names, qsizetype from)
{
    std::sort(begin, end, keyLess);
    for (SortKey *run = begin; run != end;) {
        SortKey *runEnd = run + 1;
        while (runEnd != end && sameUnits(*run, *runEnd))
            ++runEnd;
        if (runEnd - run > 1) {
            if (run->rest > UnitsPerKey) {
                for (SortKey *key = run; key != runEnd; ++key)
                    setSortKey(*key, names.at(key->index), from + UnitsPerKey);
                sortKeys(run, runEnd, names, from + UnitsPerKey);
            } else {
                // Equal but for letter case: by exact text, then as given.
                const QString &first = names.at(run->index);
                const bool identical = std::all_of(run + 1, runEnd, [&](const SortKey &key) {
                    return names.at(key.index) == first;
                });
                if (!identical) {
                    std::sort(run, runEnd, [&names](const SortKey &a, const SortKey &b) {
                        const int byText = names.at(a.index).compare(names.at(b.index), Qt::CaseSensitive);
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
    : QAbstractListModel(parent)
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
    const qsizetype count = names.size();
    std::unique_ptr<SortKey[]> keys(new SortKey[size_t(count)]);
    for (qsizetype i = 0; i < count; ++i) {
        keys[i].index = quint32(i);
        setSortKey(keys[i], names.at(i), 0);
    }
    sortKeys(keys.get(), keys.get() + count, names, 0);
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
    const auto first = std::lower_bound(m_names.cbegin(), m_names.cend(), name,
                                        [](const QString &entry, const QString &wanted) {
                                            return compareEntries(entry, wanted) < 0;
                                        });
    if (first == m_names.cend() || *first != name)
        return -1;
    return int(first - m_names.cbegin());
}

void NameListModel::setSelected(int index, bool selected)
{
    if (index < 0 || index >= m_names.size())
        return;
    const ProgramChange change(this);
    m_selection->select(this->index(index),
                        selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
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

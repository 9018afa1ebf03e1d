#include "corvana/records/NameListModel.h"

#include <algorithm>
#include <vector>

namespace {

// Letter case is ignored by folding each UTF-16 unit on its own, so a folded
// name keeps its length and every comparison below agrees with the others.
inline char16_t folded(char16_t unit)
{
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + (u'a' - u'A')) : unit;
    return QChar::toCaseFolded(unit);
}

int compareFolded(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const char16_t fa = folded(a[i].unicode());
        const char16_t fb = folded(b[i].unicode());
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

// A name's first eight folded units packed into two integers, so that most
// comparisons of a large sort touch no string at all.
struct SortKey {
    quint64 high = 0;
    quint64 low = 0;
    quint32 index = 0;
};

SortKey sortKeyOf(QStringView name, quint32 index)
{
    SortKey key;
    key.index = index;
    const qsizetype n = std::min<qsizetype>(name.size(), 8);
    for (qsizetype i = 0; i < n; ++i) {
        const quint64 unit = folded(name[i].unicode());
        if (i < 4)
            key.high |= unit << (48 - 16 * i);
        else
            key.low |= unit << (48 - 16 * (i - 4));
    }
    return key;
}

} // namespace

NameListModel::NameListModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_selection(new QItemSelectionModel(this, this))
{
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
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        keys.push_back(sortKeyOf(names.at(i), quint32(i)));

    std::sort(keys.begin(), keys.end(), [&names](const SortKey &a, const SortKey &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        const int byText = compareEntries(names.at(a.index), names.at(b.index));
        return byText != 0 ? byText < 0 : a.index < b.index;
    });

    QStringList sorted;
    sorted.reserve(names.size());
    for (const SortKey &key : keys)
        sorted.append(std::move(names[key.index]));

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
    m_selection->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

#pragma once

#include "corvana/records/TextBlocks.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// A list of names kept in large blocks (TextBlocks) rather than a string
// each: the name list of a million contacts in a few dozen allocations, as
// UTF-16 so that it is shown and compared without converting. Changing,
// inserting or removing an entry moves only the places of the entries
// after it; the text of a removed or changed entry stays in the blocks
// until they hold more old texts than live ones, and are then copied anew.
class NameTexts {
public:
    using Place = TextBlocks<char16_t>::Place;

    NameTexts() = default;
    explicit NameTexts(const QStringList &names);

    qsizetype size() const { return qsizetype(m_places.size()); }
    void reserve(qsizetype names) { m_places.reserve(size_t(names)); }
    QStringView at(qsizetype i) const { return viewOf(m_places[size_t(i)]); }

    void append(QStringView name) { m_places.push_back(keep(name)); }
    // `utf8` must be valid UTF-8.
    void appendUtf8(QByteArrayView utf8);
    void insert(qsizetype i, QStringView name);
    void remove(qsizetype i);
    void replace(qsizetype i, QStringView name);
    // Moves entry `from` to index `to` (counted after it was taken out).
    void move(qsizetype from, qsizetype to);

    // Puts the entries in the order of `order`, which holds every index
    // once: entry k becomes the entry that was at order[k].
    void permute(const std::vector<quint32> &order);

private:
    QStringView viewOf(const Place &place) const { return QStringView(m_blocks.data(place), qsizetype(place.size)); }
    Place keep(QStringView name);
    void forget(const Place &place);

    TextBlocks<char16_t> m_blocks;
    std::vector<Place> m_places;
    qint64 m_liveUnits = 0;
};

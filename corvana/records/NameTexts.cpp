/*
 * Stores the names as Places in shared TextBlocks while the vector of Places gives their order.
 * keep() adds a text and counts its units as live; forget() takes them off and, once dead text
 * outweighs live text, copies only the live names into fresh blocks. insert, remove, replace, move
 * and permute otherwise only rearrange Places, so the text of the other entries is never copied.
 */
#include "corvana/records/NameTexts.h"

#include "corvana/records/TextCodec.h"

NameTexts::NameTexts(const QStringList &names)
{
    reserve(names.size());
    for (const QString &name : names)
        append(name);
}

void NameTexts::appendUtf8(QByteArrayView utf8)
{
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so the room
    // for as many units as bytes holds the name.
    QStringDecoder decoder = recordDecoder();
    // The decoder writes at most as many units as there are bytes; commit then keeps only the
    // units it actually wrote.
    QChar *room = reinterpret_cast<QChar *>(m_blocks.reserve(utf8.size()));
    const QChar *end = decoder.appendToBuffer(room, utf8);
    const Place place = m_blocks.commit(end - room);
    m_liveUnits += place.size;
    m_places.push_back(place);
}

NameTexts::Place NameTexts::keep(QStringView name)
{
    const Place place = m_blocks.add(reinterpret_cast<const char16_t *>(name.utf16()), name.size());
    m_liveUnits += place.size;
    return place;
}

void NameTexts::forget(const Place &place)
{
    m_liveUnits -= place.size;
    // added minus live is the dead text. With 100000 live units and 250000 added, 150000 dead
    // exceeds 100000 and the blocks are copied; with 10000 live and 60000 dead, 60000 stays under
    // 65536 and nothing is copied.
    const qint64 added = m_blocks.unitsAdded();
    // Copy anew once more than half of what the blocks hold is old text
    // (and it is worth a copy).
    if (added - m_liveUnits <= std::max<qint64>(m_liveUnits, 1 << 16))
        return;
    TextBlocks<char16_t> fresh;
    std::vector<Place> places;
    places.reserve(m_places.capacity());
    // Places are rebuilt in the same order, so every index keeps its entry.
    for (const Place &live : m_places)
        places.push_back(fresh.add(m_blocks.data(live), live.size));
    m_blocks = std::move(fresh);
    m_places = std::move(places);
}

void NameTexts::insert(qsizetype i, QStringView name)
{
    m_places.insert(m_places.begin() + i, keep(name));
}

void NameTexts::remove(qsizetype i)
{
    const Place removed = m_places[size_t(i)];
    m_places.erase(m_places.begin() + i);
    // forget runs after the erase because a copy takes the texts from m_places; the removed entry
    // must already be out of it.
    forget(removed);
}

void NameTexts::replace(qsizetype i, QStringView name)
{
    const Place old = m_places[size_t(i)];
    m_places[size_t(i)] = keep(name);
    // The new place is stored before forget for the same reason: a copy then keeps the new text
    // and drops the old.
    forget(old);
}

void NameTexts::move(qsizetype from, qsizetype to)
{
    if (from == to)
        return;
    const Place moving = m_places[size_t(from)];
    // Moving 1 to 3 in [A, B, C, D] shifts C and D left, giving [A, C, D, D], and B then lands at
    // 3: [A, C, D, B].
    if (from < to)
        std::move(m_places.begin() + from + 1, m_places.begin() + to + 1, m_places.begin() + from);
    else
        std::move_backward(m_places.begin() + to, m_places.begin() + from, m_places.begin() + from + 1);
    m_places[size_t(to)] = moving;
}

void NameTexts::permute(const std::vector<quint32> &order)
{
    std::vector<Place> places;
    places.reserve(m_places.size());
    for (const quint32 from : order)
        places.push_back(m_places[from]);
    m_places = std::move(places);
}

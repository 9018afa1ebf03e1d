#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Many texts kept one after another in large blocks, so that a million of
// them cost a million places rather than a million allocations: a string
// object of its own costs a header and the allocator's bookkeeping on top
// of every text, and scattering the texts over the heap makes every walk
// over them slow. Texts are only ever added; a text that is no longer
// needed stays until its owner, which knows the texts it still uses,
// copies them into new blocks.
template <typename Unit>
class TextBlocks {
public:
    // Where a text lies. Texts are never longer than 2^32 - 1 units: a
    // longer one is refused as if memory had run out.
    struct Place {
        quint32 block = 0;
        quint32 offset = 0;
        quint32 size = 0;
    };

    const Unit *data(const Place &place) const { return m_blocks[place.block].get() + place.offset; }

    Place add(const Unit *units, qsizetype size)
    {
        Unit *room = reserve(size);
        if (size > 0)
            std::memcpy(room, units, size_t(size) * sizeof(Unit));
        return commit(size);
    }

    // Room for a text of at most `size` units, to be written in place and
    // then kept with commit(). Nothing else may be added in between.
    Unit *reserve(qsizetype size)
    {
        if (size < 0 || quint64(size) > 0xFFFFFFFFu)
            throw std::bad_alloc();
        if (size > BlockUnits / 4) {
            // A long text gets a block of its own; the block being filled
            // stays the one to fill.
            m_blocks.push_back(std::make_unique_for_overwrite<Unit[]>(size_t(size)));
            m_reserved = {quint32(m_blocks.size() - 1), 0, quint32(size)};
            return m_blocks.back().get();
        }
        if (m_current < 0 || m_used + size > m_capacity) {
            // Blocks grow from small to large, so that a short list takes
            // little memory and a long one few blocks.
            m_capacity = std::max(m_nextCapacity, size);
            m_nextCapacity = std::min(2 * m_nextCapacity, BlockUnits);
            m_blocks.push_back(std::make_unique_for_overwrite<Unit[]>(size_t(m_capacity)));
            m_current = qsizetype(m_blocks.size()) - 1;
            m_used = 0;
        }
        m_reserved = {quint32(m_current), quint32(m_used), quint32(size)};
        return m_blocks[size_t(m_current)].get() + m_used;
    }

    // Keeps the first `used` units of the room reserve() gave.
    Place commit(qsizetype used)
    {
        Place place = m_reserved;
        place.size = quint32(std::min<qsizetype>(used, place.size));
        if (qsizetype(place.block) == m_current)
            m_used += place.size;
        m_texts += place.size;
        return place;
    }

    // Units of every text ever added.
    qint64 unitsAdded() const { return m_texts; }

    void clear()
    {
        m_blocks.clear();
        m_blocks.shrink_to_fit();
        m_current = -1;
        m_used = 0;
        m_capacity = 0;
        m_nextCapacity = FirstBlockUnits;
        m_texts = 0;
    }

private:
    // From four kilobytes up to four megabytes of text per block.
    static constexpr qsizetype FirstBlockUnits = (qsizetype(1) << 12) / qsizetype(sizeof(Unit));
    static constexpr qsizetype BlockUnits = (qsizetype(1) << 22) / qsizetype(sizeof(Unit));

    std::vector<std::unique_ptr<Unit[]>> m_blocks;
    qsizetype m_current = -1; // the block being filled
    qsizetype m_used = 0;     // units used in it
    qsizetype m_capacity = 0; // and its size
    qsizetype m_nextCapacity = FirstBlockUnits;
    Place m_reserved;
    qint64 m_texts = 0;
};

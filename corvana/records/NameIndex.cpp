/*
 * Keeps, per name key, a chain of contact positions in ascending order: m_chains maps the key to
 * its first and last position, and m_next, indexed by position, links each position to the next
 * under the same key, or -1. append adds at the tail without a walk, while remove and insert walk
 * the chain from its front.
 */
#include "corvana/records/NameIndex.h"

quint64 NameIndex::keyOf(QByteArrayView name)
{
    // A fixed seed: the key must not change while the index lives.
    return quint64(qHash(name, size_t(0x5bd1e995)));
}

void NameIndex::clear()
{
    m_chains.clear();
    m_next.clear();
    m_next.shrink_to_fit();
}

void NameIndex::reserveChain(qsizetype contacts)
{
    m_next.reserve(size_t(contacts));
    m_chains.reserve(contacts);
}

void NameIndex::append(qsizetype position, quint64 key)
{
    // Grows m_next with -1 so this position has a slot; positions skipped over belong to no chain.
    if (m_next.size() <= size_t(position))
        m_next.resize(size_t(position) + 1, -1);
    m_next[position] = -1;
    Chain &chain = m_chains[key];
    if (chain.last >= 0)
        m_next[chain.last] = qint32(position);
    else
        chain.first = qint32(position);
    chain.last = qint32(position);
}

void NameIndex::remove(qsizetype position, quint64 key)
{
    const auto found = m_chains.find(key);
    if (found == m_chains.end())
        return;
    Chain &chain = *found;
    qint32 previous = -1;
    qint32 p = chain.first;
    while (p >= 0 && p != position) {
        previous = p;
        p = m_next[p];
    }
    if (p < 0)
        return;
    if (previous >= 0)
        m_next[previous] = m_next[p];
    else
        chain.first = m_next[p];
    // Removing the tail makes its predecessor the tail, or -1 when the chain empties and its key
    // is dropped.
    if (chain.last == p)
        chain.last = previous;
    m_next[p] = -1;
    if (chain.first < 0)
        m_chains.erase(found);
}

void NameIndex::insert(qsizetype position, quint64 key)
{
    Chain &chain = m_chains[key];
    qint32 previous = -1;
    qint32 p = chain.first;
    while (p >= 0 && p < position) {
        previous = p;
        p = m_next[p];
    }
    // m_next is not grown here, so `position` must already have a slot.
    m_next[position] = p;
    if (previous >= 0)
        m_next[previous] = qint32(position);
    else
        chain.first = qint32(position);
    if (p < 0)
        chain.last = qint32(position);
}

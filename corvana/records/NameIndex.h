#pragma once

#include <QByteArrayView>
#include <QHash>
#include <vector>

// Positions of the contacts in the collection by name, so that a look-up
// by name finds the same contact a walk from the front would (the first
// with that name in collection order) without the walk. Names are kept as
// 64-bit hashes; every position with a given hash is chained in ascending
// order, and the caller confirms the name at each position it visits.
class NameIndex {
public:
    // The key of a name in UTF-8, as the collection holds it.
    static quint64 keyOf(QByteArrayView name);

    void clear();
    // Room for positions up to `contacts` (names repeat, so the table of
    // names is left to grow as needed).
    void reserveChain(qsizetype contacts);
    // `position` is past every position indexed so far.
    void append(qsizetype position, quint64 key);
    void remove(qsizetype position, quint64 key);
    // Puts `position` back into the chain of `key`, in order.
    void insert(qsizetype position, quint64 key);

    // Visits the positions chained under `key` in ascending order until
    // `visit` returns true; returns that position, or -1.
    template <typename Visit>
    qsizetype find(quint64 key, Visit visit) const
    {
        const auto chain = m_chains.constFind(key);
        if (chain == m_chains.cend())
            return -1;
        for (qint32 p = chain->first; p >= 0; p = m_next[p]) {
            if (visit(qsizetype(p)))
                return p;
        }
        return -1;
    }

private:
    struct Chain {
        qint32 first = -1;
        qint32 last = -1;
    };
    QHash<quint64, Chain> m_chains;
    std::vector<qint32> m_next; // the next position in the same chain, or -1
};

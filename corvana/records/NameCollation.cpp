#include "corvana/records/NameCollation.h"

#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <numeric>

namespace {

// What m_units holds for a UTF-16 unit: a character with one primary
// weight is its primary weight (bits 0-15) and secondary weight (bits
// 16-30); any other is Complex with the index of its element, looked up
// together with the unit after it when it can begin a pair.
constexpr quint32 Ignorable = 0; // no weight at all (soft hyphen, ...)
constexpr quint32 Complex = 0x80000000u;
constexpr quint32 Pending = 0xFFFFFFFEu; // just learnt, not yet weighed
constexpr quint32 Unknown = 0xFFFFFFFFu; // never learnt
constexpr quint16 MaxSimpleSecondary = 0x7FFF;

constexpr char16_t PairLimit = 0x800;

// The collation's own markers for the lowest and the highest primary
// weight: U+FFFE sorts before every character that has one, U+FFFF after.
const QString Lowest(QChar(char16_t(0xFFFE)));
const QString Highest(QChar(char16_t(0xFFFF)));

quint32 pairKey(char16_t first, char16_t second)
{
    return quint32(first) << 16 | second;
}

quint16 rank(qsizetype position)
{
    return quint16(std::min<qsizetype>(position, 0xFFFE));
}

template <typename Weights>
int compareWeights(const Weights &a, const Weights &b, bool fromTheEnd)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < common; ++k) {
        const quint16 x = fromTheEnd ? a[a.size() - 1 - k] : a[k];
        const quint16 y = fromTheEnd ? b[b.size() - 1 - k] : b[k];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

// Where the characters stand: one representative per primary weight, in
// order, and the highest secondary weight each primary weight has.
struct NameCollation::Classes {
    std::vector<QString> representatives; // primary weight k at k - 1
    std::vector<quint16> maxSecondary;
};

NameCollation::NameCollation(const QLocale &locale)
    // Without a language (the C locale) names sort as in English, not by
    // character codes.
    : m_collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale)
    , m_units(0x10000, Unknown)
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);
    m_backwardSecondary = m_collator.compare(QStringLiteral("côte"), QStringLiteral("coté")) < 0;
}

void NameCollation::learn(const NameTexts &names)
{
    learnAll(names);
}

void NameCollation::learn(QStringView name)
{
    struct One {
        QStringView name;
        qsizetype size() const { return 1; }
        QStringView at(qsizetype) const { return name; }
    };
    learnAll(One{name});
}

template <typename Names>
void NameCollation::learnAll(const Names &names)
{
    std::vector<quint32> candidatePairs;
    QSet<quint32> surrogatePairs;
    bool newUnits = false;
    for (qsizetype n = 0; n < names.size(); ++n) {
        const QStringView name = names.at(n);
        const char16_t *units = name.utf16();
        const qsizetype size = name.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t unit = units[i];
            if (m_units[unit] == Unknown) {
                m_units[unit] = Pending;
                m_alphabet.push_back(unit);
                newUnits = true;
            }
            if (i == 0)
                continue;
            const char16_t before = units[i - 1];
            if (before < PairLimit && unit < PairLimit) {
                if (!m_pairsChecked)
                    m_pairsChecked.reset(new quint64[size_t(PairLimit) * PairLimit / 64]());
                const quint32 bit = quint32(before) * PairLimit + unit;
                quint64 &word = m_pairsChecked[bit >> 6];
                const quint64 mask = quint64(1) << (bit & 63);
                if (!(word & mask)) {
                    word |= mask;
                    candidatePairs.push_back(pairKey(before, unit));
                }
            } else if (QChar::isHighSurrogate(before) && QChar::isLowSurrogate(unit)
                       && !m_pairs.contains(pairKey(before, unit))) {
                surrogatePairs.insert(pairKey(before, unit));
            }
        }
    }
    if (!newUnits && candidatePairs.empty() && surrogatePairs.isEmpty())
        return;
    // A character beyond U+FFFF is two units that are one element.
    for (const quint32 key : surrogatePairs)
        m_pairTexts.push_back(QString(QChar(char16_t(key >> 16))) + QChar(char16_t(key)));
    rebuild(std::move(candidatePairs));
}

void NameCollation::rebuild(std::vector<quint32> candidatePairs)
{
    // Two characters that sort as one letter do not sort between the first
    // of them followed by the lowest weight and followed by the highest.
    for (const quint32 key : candidatePairs) {
        const QString first(QChar(char16_t(key >> 16)));
        const QString pair = first + QChar(char16_t(key));
        if (m_collator.compare(first + Lowest, pair) < 0 && m_collator.compare(pair, first + Highest) < 0)
            continue;
        m_pairTexts.push_back(pair);
    }

    std::vector<char16_t> weighed;
    std::vector<QString> items;
    for (const char16_t unit : m_alphabet) {
        // (The collator is not asked about the empty text: QCollator puts
        // it before any other without asking the collation.)
        if (m_units[unit] == Pending && m_collator.compare(Lowest + QChar(unit), Lowest) == 0)
            m_units[unit] = Ignorable;
        if (m_units[unit] == Ignorable)
            continue;
        weighed.push_back(unit);
        items.push_back(QString(QChar(unit)));
    }
    items.insert(items.end(), m_pairTexts.begin(), m_pairTexts.end());

    Classes classes;
    classify(items, classes);

    QSet<char16_t> pairStarts;
    m_pairs.clear();
    for (size_t k = 0; k < m_pairTexts.size(); ++k) {
        const QString &pair = m_pairTexts[k];
        pairStarts.insert(pair[0].unicode());
        m_pairs.insert(pairKey(pair[0].unicode(), pair[1].unicode()), qint32(weighed.size() + k));
    }
    for (size_t k = 0; k < weighed.size(); ++k) {
        const char16_t unit = weighed[k];
        const Element &element = m_elements[k];
        if (element.count == 1 && element.secondary <= MaxSimpleSecondary && !pairStarts.contains(unit))
            m_units[unit] = element.primaries[0] | quint32(element.secondary) << 16;
        else
            m_units[unit] = Complex | quint32(k);
    }
}

// Gives each of `items` (single characters and pairs) its weights, from
// where the collator puts it among the others.
void NameCollation::classify(const std::vector<QString> &items, Classes &classes)
{
    auto compare = [this](const QString &a, const QString &b) { return m_collator.compare(a, b); };
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int byCollation = compare(items[a], items[b]);
        return byCollation != 0 ? byCollation < 0 : items[a] < items[b];
    });

    m_elements.assign(items.size(), Element());
    std::vector<QString> &letters = classes.representatives;
    std::vector<size_t> longer;
    QString lastLetter;
    QString lastMark;
    quint16 secondary = 0;
    quint16 markSecondary = 0;
    for (const size_t index : order) {
        const QString &item = items[index];
        Element &element = m_elements[index];
        if (compare(item, Lowest) < 0) {
            // No primary weight: a mark that changes the accent of the
            // letter before it.
            if (lastMark.isNull() || compare(item, lastMark) != 0)
                ++markSecondary;
            element.secondary = markSecondary;
            lastMark = item;
            continue;
        }
        element.count = 1;
        if (!letters.empty() && compare(item, letters.back() + Lowest) < 0) {
            // The letter before, with another accent or the same.
            if (compare(item, lastLetter) != 0)
                ++secondary;
            element.primaries[0] = rank(qsizetype(letters.size()));
            element.secondary = secondary;
            classes.maxSecondary.back() = secondary;
            lastLetter = item;
        } else if (!letters.empty() && compare(item, letters.back() + Highest) < 0) {
            // The letter before followed by more letters; those are found
            // once every letter has its weight.
            element.primaries[0] = rank(qsizetype(letters.size()));
            longer.push_back(index);
        } else {
            letters.push_back(item);
            classes.maxSecondary.push_back(0);
            secondary = 0;
            element.primaries[0] = rank(qsizetype(letters.size()));
            lastLetter = item;
        }
    }

    for (const size_t index : longer) {
        const QString &item = items[index];
        Element &element = m_elements[index];
        QString prefix = letters[element.primaries[0] - 1];
        while (element.count < 3) {
            // The last letter whose primary weight, after the prefix, is
            // not above the item's (the item followed by the highest weight
            // keeps accents out of the question); the item must begin with
            // the prefix and that letter.
            const QString itemAndHighest = item + Highest;
            size_t below = 0;
            size_t above = letters.size();
            while (below < above) {
                const size_t middle = (below + above) / 2;
                if (compare(prefix + letters[middle], itemAndHighest) < 0)
                    below = middle + 1;
                else
                    above = middle;
            }
            if (below == 0)
                break;
            const QString next = prefix + letters[below - 1];
            if (compare(item, next + Highest) >= 0)
                break; // a weight no learnt letter has
            element.primaries[element.count++] = rank(qsizetype(below));
            prefix = next;
            if (compare(item, prefix + Lowest) < 0)
                break; // no more weights
        }
        element.secondary = compare(item, prefix) > 0 ? quint16(classes.maxSecondary[element.primaries[0] - 1] + 1) : 0;
    }
}

const NameCollation::Element &NameCollation::elementAt(QStringView name, qsizetype &i) const
{
    // A character that was never learnt sorts after every other one.
    static const Element unknown = [] {
        Element element;
        element.primaries[0] = 0xFFFF;
        element.count = 1;
        return element;
    }();
    const char16_t unit = name[i].unicode();
    const quint32 entry = m_units[unit];
    ++i;
    if (entry == Unknown || entry == Pending)
        return unknown;
    if (i < name.size() && !m_pairs.isEmpty()) {
        const auto pair = m_pairs.constFind(pairKey(unit, name[i].unicode()));
        if (pair != m_pairs.cend()) {
            ++i;
            return m_elements[size_t(*pair)];
        }
    }
    return m_elements[entry & ~Complex];
}

template <typename Visit>
void NameCollation::forEachElement(QStringView name, Visit visit) const
{
    const char16_t *units = reinterpret_cast<const char16_t *>(name.utf16());
    for (qsizetype i = 0; i < name.size();) {
        const quint32 entry = m_units[units[i]];
        if (entry == Ignorable) {
            ++i;
        } else if (!(entry & Complex)) {
            ++i;
            const quint16 primary = quint16(entry);
            visit(&primary, 1, quint16(entry >> 16));
        } else {
            const Element &element = elementAt(name, i);
            visit(element.primaries, int(element.count), element.secondary);
        }
    }
}

qsizetype NameCollation::primaryWeights(QStringView name, qsizetype skip, quint16 *out, qsizetype max) const
{
    qsizetype written = 0;
    qsizetype seen = 0;
    const char16_t *units = reinterpret_cast<const char16_t *>(name.utf16());
    for (qsizetype i = 0; i < name.size() && written < max;) {
        const quint32 entry = m_units[units[i]];
        if (entry == Ignorable) {
            ++i;
        } else if (!(entry & Complex)) {
            ++i;
            if (seen++ >= skip)
                out[written++] = quint16(entry);
        } else {
            const Element &element = elementAt(name, i);
            for (int k = 0; k < element.count && written < max; ++k) {
                if (seen++ >= skip)
                    out[written++] = element.primaries[k];
            }
        }
    }
    return written;
}

int NameCollation::compare(QStringView a, QStringView b) const
{
    QVarLengthArray<quint16, 64> primariesA, primariesB, secondariesA, secondariesB;
    auto weigh = [this](QStringView name, auto &primaries, auto &secondaries) {
        forEachElement(name, [&](const quint16 *weights, int count, quint16 secondary) {
            primaries.append(weights, count);
            secondaries.append(secondary);
        });
    };
    weigh(a, primariesA, secondariesA);
    weigh(b, primariesB, secondariesB);
    if (const int byLetters = compareWeights(primariesA, primariesB, false))
        return byLetters;
    if (const int byAccents = compareWeights(secondariesA, secondariesB, m_backwardSecondary))
        return byAccents;
    const int byText = a.compare(b, Qt::CaseSensitive);
    return (byText > 0) - (byText < 0);
}

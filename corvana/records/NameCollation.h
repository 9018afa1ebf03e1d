#pragma once

#include "corvana/records/NameTexts.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <vector>

// The order of names as a person expects it in the user's language: the
// locale's collation with letter case ignored ("Émile" beside "Emil";
// "Özil" beside "Olaf" in German but after "Zoe" in Swedish; "ß" as "ss"),
// then the exact text, so that only equal texts are equal.
//
// Asking a collator costs microseconds per name and comparison, far too
// much for sorting a million names. So the collator is asked about the
// characters that the names hold, once each: where every character stands
// among the others gives it a primary weight (its letter) and a secondary
// weight (its accent); a character that sorts as two letters (German "ß")
// gets two primary weights, and a pair that sorts as one letter (Czech
// "ch", Danish "aa") becomes a unit of its own. Names then compare by their
// primary weights, then by their secondary weights, as the collator
// compares them.
//
// Pairs that sort as one are looked for among characters below U+0800
// (Latin, Greek, Cyrillic, Hebrew, Arabic); pairs of other scripts are
// taken one character at a time. Accents written as separate combining
// marks compare as marks, not as the letter they would compose into.
class NameCollation {
public:
    explicit NameCollation(const QLocale &locale = QLocale());

    // Makes the characters of `names`, and the pairs of them that follow
    // each other, known. Only what is new costs calls of the collator.
    void learn(const NameTexts &names);
    void learn(QStringView name);

    // Writes the primary weights of `name`, from the `skip`-th on, to `out`
    // (at most `max`); returns how many were written. Weights are 1 to
    // 0xFFFF; characters that do not count for the order have none.
    qsizetype primaryWeights(QStringView name, qsizetype skip, quint16 *out, qsizetype max) const;

    // Below, equal to or above 0 as `a` sorts before, with or after `b`;
    // 0 only for equal texts. Characters never learnt sort after all others.
    int compare(QStringView a, QStringView b) const;

private:
    struct Element {
        quint16 primaries[3] = {};
        quint8 count = 0; // 0 for a mark that only changes the accent of its letter
        quint16 secondary = 0;
    };
    struct Classes;

    template <typename Names>
    void learnAll(const Names &names);
    template <typename Visit>
    void forEachElement(QStringView name, Visit visit) const;
    const Element &elementAt(QStringView name, qsizetype &i) const;
    void rebuild(std::vector<quint32> candidatePairs);
    void classify(const std::vector<QString> &items, Classes &classes);
    bool sortsAsTwoLetters(char16_t x, char16_t y, const Classes &classes) const;

    QCollator m_collator;
    bool m_backwardSecondary = false; // accents compare from the end (French of Canada)
    std::vector<quint32> m_units;     // per UTF-16 unit, see NameCollation.cpp
    QHash<quint32, qint32> m_pairs;   // two units that are one element -> element
    std::vector<Element> m_elements;
    std::vector<char16_t> m_alphabet;          // every unit learnt
    std::vector<QString> m_pairTexts;          // every pair that is one element
    std::unique_ptr<quint64[]> m_pairsChecked; // pairs of units below U+0800 looked at
};

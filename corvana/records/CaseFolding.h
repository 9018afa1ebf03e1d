#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Letter case is ignored by folding each UTF-16 unit on its own ("Ü" and "ü"
// are the same letter). A folded text keeps its length, so a match found in
// folded text lies at the same place, with the same length, in the original.

inline char16_t foldedUnit(char16_t unit)
{
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + (u'a' - u'A')) : unit;
    return QChar::toCaseFolded(unit);
}

inline QString foldedText(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldedUnit(text[i].unicode());
    return folded;
}

// Where `foldedNeedle` (already folded) first occurs in `text` ignoring
// letter case, or -1. The empty needle occurs at 0.
inline qsizetype indexOfFolded(QStringView text, QStringView foldedNeedle)
{
    const qsizetype n = foldedNeedle.size();
    if (n == 0)
        return 0;
    const char16_t *hay = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *needle = reinterpret_cast<const char16_t *>(foldedNeedle.utf16());
    const char16_t first = needle[0];
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        if (foldedUnit(hay[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && foldedUnit(hay[i + k]) == needle[k])
            ++k;
        if (k == n)
            return i;
    }
    return -1;
}

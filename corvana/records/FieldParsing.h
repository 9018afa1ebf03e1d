#pragma once

#include "platform/TrimSpaces.h"

#include <QChar>
#include <QStringView>

// Allocation-free views on delimited text. FieldToolkit and the collection's
// name index both read fields through these, so a name is cut out of a record
// string in exactly one way.

// Field `n` (counted from 1) of `text` split at `delimiter`, spaces at its
// ends removed; empty when there is no such field. A delimiter at the very
// end of the text does not start another field.
inline QStringView delimitedField(QStringView text, QChar delimiter, qsizetype n)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (qsizetype k = 1; k < n; ++k) {
        const qsizetype next = text.indexOf(delimiter, start);
        if (next < 0)
            return {};
        start = next + 1;
    }
    if (start >= text.size() && n > 1)
        return {}; // the delimiter that ended the text closes the last field
    qsizetype end = text.indexOf(delimiter, start);
    if (end < 0)
        end = text.size();
    return platform::trimSpaces(text.mid(start, end - start));
}

// The name of a contact record string: its first field, as Delimiter gives it.
inline QStringView recordName(QStringView record)
{
    // Names are short: a plain scan beats a vectorised search here.
    qsizetype end = 0;
    while (end < record.size() && record[end] != QLatin1Char('\t'))
        ++end;
    return platform::trimSpaces(record.first(end));
}

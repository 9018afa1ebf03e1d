#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// `text` without the spaces (character 32 only) at both ends; tabs and
// other blanks stay. The view form allocates nothing, for the record
// parsing that runs over every contact.
inline QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// The same for a text that is kept: a copy, so nothing points into a
// temporary.
inline QString trimSpaces(const QString &text)
{
    return trimSpaces(QStringView(text)).toString();
}

} // namespace platform

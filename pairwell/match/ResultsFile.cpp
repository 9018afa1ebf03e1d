/*
 * Builds, writes and reads results.txt. ResultsFileLines lays out the title, the headings and one
 * row per match. EncodeResultsFile turns those lines into CR LF text in Windows-1252, or into
 * UTF-8 after a byte order mark when a character has no Windows-1252 byte. DecodeResultsFile tells
 * the two apart by that mark. WriteResultsFile replaces the file through QSaveFile, and
 * ReadResultsFile reads it whole.
 */
#include "pairwell/match/ResultsFile.h"

#include "pairwell/members/MemberValues.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

// The characters of bytes 0x80 to 0x9F in Windows-1252; the five bytes the
// code page leaves open stand for the control character of that number.
constexpr char16_t windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The uses below take it as a C string, so only its three bytes count, not the terminating zero.
constexpr char utf8Bom[] = "\xEF\xBB\xBF";

// The byte of `c` in Windows-1252, or -1 when it has none.
int windows1252Byte(char16_t c)
{
    // Below 0x80, and from 0xA0 to 0xFF, the character's value is its byte; only 0x80 to 0x9F need
    // the table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const auto *found = std::find(std::begin(windows1252High), std::end(windows1252High), c);
    return found == std::end(windows1252High) ? -1 : 0x80 + int(found - std::begin(windows1252High));
}

bool encodeWindows1252(const QString &text, QByteArray *out)
{
    out->reserve(text.size());
    for (const QChar c : text) {
        const int byte = windows1252Byte(c.unicode());
        // One character without a byte fails the whole text; the caller then ignores the partial
        // bytes in `out` and writes UTF-8.
        if (byte < 0)
            return false;
        out->append(char(byte));
    }
    return true;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        // Every byte decodes: 0x80 to 0x9F through the table, the rest as the same code point, so
        // decoding never fails.
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(windows1252High[byte - 0x80]) : QChar(byte));
    }
    return text;
}

// A TAB stored in a value by another tool would move the columns after it
// to the viewer's next tab stop: it is a space here, as line breaks are.
QString withoutTabs(QString value)
{
    value.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return value;
}

QString spaces(qsizetype count)
{
    // A count of zero or less, as in spaces(-2), still gives one space.
    return QString(std::max<qsizetype>(1, count), QLatin1Char(' '));
}

} // namespace

QString ResultsFilePath()
{
    return platform::pathInFolder(platform::programFolder("PAIRWELL_HOME"), QStringLiteral("results.txt"));
}

QString ResultsTitle(const QString &firstName, const QString &lastName)
{
    return QStringLiteral("Best matches for ") + withoutTabs(firstName) + QLatin1Char(' ') + withoutTabs(lastName)
           + QLatin1Char(':');
}

QStringList ResultsFileLines(const QString &firstName, const QString &lastName, const QList<MatchRow> &rows)
{
    QStringList lines = {ResultsTitle(firstName, lastName), QStringLiteral(" "),
                         QStringLiteral("First Name    Last Name       Home Phone Number      # of Matching Answers"),
                         QString(76, QLatin1Char('-'))};
    qsizetype firstLength = 0;
    qsizetype lastLength = 0;
    qsizetype phoneLength = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MatchRow &row = rows.at(i);
        const QString rowFirstName = withoutTabs(row.FirstName);
        const QString rowLastName = withoutTabs(row.LastName);
        const QString homePhone = withoutTabs(row.HomePhone);
        const qsizetype first = TrimSpaces(rowFirstName).size();
        const qsizetype last = TrimSpaces(rowLastName).size();
        const qsizetype phone = TrimSpaces(homePhone).size();
        // The first row sets the reference lengths, so its own gaps are exactly 10, 15 and 17
        // spaces.
        if (i == 0) {
            firstLength = first;
            lastLength = last;
            phoneLength = phone;
        }
        // Example: the first row's first name has 4 characters and this row's has 6, so the gap is
        // 10 - (6 - 4) = 8 spaces, and the last name starts in the same column.
        lines.append(rowFirstName + spaces(10 - (first - firstLength)) + rowLastName + spaces(15 - (last - lastLength))
                     + homePhone + spaces(17 - (phone - phoneLength)) + row.Score);
    }
    return lines;
}

QByteArray EncodeResultsFile(const QStringList &lines)
{
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes;
    if (encodeWindows1252(text, &bytes))
        return bytes;
    return QByteArray(utf8Bom) + text.toUtf8();
}

QStringList DecodeResultsFile(const QByteArray &bytes)
{
    // A file that starts with the mark is decoded as UTF-8 without it; any other bytes are read as
    // Windows-1252.
    QString text = bytes.startsWith(utf8Bom) ? QString::fromUtf8(bytes.mid(3)) : decodeWindows1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only CR LF pairs become line ends; one final line end is dropped so that it adds no empty
    // last line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // An empty file gives no lines rather than one empty line.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

bool WriteResultsFile(const QString &path, const QStringList &lines, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = EncodeResultsFile(lines);
    // After a short write or a failed commit the old file stays in place, and cancelWriting
    // discards the partial output.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool ReadResultsFile(const QString &path, QStringList *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no failure itself, so the device's error is checked after it.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    *lines = DecodeResultsFile(bytes);
    return true;
}

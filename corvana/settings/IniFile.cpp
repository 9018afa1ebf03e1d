/*
 * Holds an initialisation file as a list of lines, each keeping its own line end, so that values
 * can be read and changed in place. load decodes the bytes and splits them into lines, and it
 * remembers the encoding, the byte order mark and the first line end it meets. value and setValue
 * find a section header with findSection, bound the section with endOfSection and scan its key
 * lines with equalsSignOf. save encodes every line again and hands the bytes to FileReplacer. An
 * object that was never loaded starts with no lines and is written as UTF-8 with "\r\n" line ends.
 */
#include "corvana/settings/IniFile.h"

#include "corvana/records/FileReplacer.h"
#include "corvana/records/TextCodec.h"

#include <QFile>
#include <optional>

namespace {

bool isBlank(QChar c)
{
    // Only spaces and tabs count as blank here; other whitespace stays part of names and values.
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name of a section header line "[name]", or nothing.
std::optional<QStringView> sectionOf(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A header without ']' takes the rest of the line as its name, so "[Fonts" gives "Fonts". Text
    // after ']' is ignored, so "[Fonts] x" also gives "Fonts".
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    return trimBlanks(trimmed.mid(1, close - 1));
}

// Where the '=' of a key line "key=value" is, or -1 for any other line
// (blank lines, comments, section headers).
qsizetype equalsSignOf(QStringView line)
{
    const QStringView trimmed = trimBlanks(line);
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('[')))
        return -1;
    // The index is taken in the untrimmed line, so callers can cut the key and the value straight
    // out of it. A filled line without '=' also gives -1.
    return line.indexOf(QLatin1Char('='));
}

} // namespace

IniFile::LoadResult IniFile::load(const QString &path)
{
    *this = IniFile();
    QFile file(path);
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return LoadResult::Unreadable;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return LoadResult::Unreadable;
    }
    // The mark is remembered so that save can write it back; the decoding below never sees it.
    if (bytes.startsWith(Utf8Bom)) {
        m_byteOrderMark = true;
        bytes.remove(0, 3);
    }
    m_encoding = isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    const QString text = decodeText(bytes, m_encoding);

    bool newlineSeen = false;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += (text[next] == QLatin1Char('\r') && next + 1 < text.size() && text[next + 1] == QLatin1Char('\n'))
                        ? 2
                        : 1;
        Line line{text.mid(start, end - start), text.mid(end, next - end)};
        // The first line end found becomes the end of every line added later, so new keys match
        // the file. A file with no line end at all keeps the "\r\n" default.
        if (!newlineSeen && !line.end.isEmpty()) {
            m_newline = line.end;
            newlineSeen = true;
        }
        m_lines.push_back(std::move(line));
        start = next;
    }
    return LoadResult::Loaded;
}

qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < qsizetype(m_lines.size()); ++i) {
        const std::optional<QStringView> name = sectionOf(m_lines[i].text);
        if (name && sameName(*name, section))
            return i;
    }
    return -1;
}

qsizetype IniFile::endOfSection(qsizetype from) const
{
    qsizetype i = from + 1;
    // Blank lines and comments before the next header count as part of this section.
    while (i < qsizetype(m_lines.size()) && !sectionOf(m_lines[i].text))
        ++i;
    return i;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = endOfSection(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString &line = m_lines[i].text;
        const qsizetype equals = equalsSignOf(line);
        // The first matching key line wins, so later duplicates of the key are never read.
        if (equals >= 0 && sameName(trimBlanks(QStringView(line).left(equals)), key)) {
            return trimBlanks(QStringView(line).mid(equals + 1)).toString();
        }
    }
    return std::nullopt;
}

void IniFile::ensureLineEnd(qsizetype line)
{
    // The line that new text is added after must have a line end; otherwise the new text would
    // join it on the same line when written.
    if (line >= 0 && m_lines[line].end.isEmpty())
        m_lines[line].end = m_newline;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const qsizetype header = findSection(section);
    if (header < 0) {
        // With no lines at all this passes -1, and ensureLineEnd then does nothing.
        ensureLineEnd(qsizetype(m_lines.size()) - 1);
        m_lines.push_back({QLatin1Char('[') + section + QLatin1Char(']'), m_newline});
        m_lines.push_back({key + QLatin1Char('=') + value, m_newline});
        return;
    }
    const qsizetype end = endOfSection(header);
    qsizetype lastFilled = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        QString &line = m_lines[i].text;
        const qsizetype equals = equalsSignOf(line);
        if (equals >= 0 && sameName(trimBlanks(QStringView(line).left(equals)), key)) {
            // Everything up to and including '=' is kept as written, including its spacing and
            // letter case, and everything after it is replaced. For example, "Size = 10" set to
            // "12" becomes "Size =12".
            line = line.left(equals + 1) + value;
            return;
        }
        if (!trimBlanks(line).isEmpty())
            lastFilled = i;
    }
    // After the section's last line that is not blank, so the blank lines
    // that part it from the next section stay where they are.
    ensureLineEnd(lastFilled);
    m_lines.insert(m_lines.begin() + lastFilled + 1, Line{key + QLatin1Char('=') + value, m_newline});
}

QString IniFile::save(const QString &path) const
{
    TextEncoding encoding = m_encoding;
    // A file read as Windows-1252 is written as UTF-8 when any line holds a character outside that
    // encoding. This choice is made anew on each save and leaves m_encoding unchanged.
    if (encoding == TextEncoding::Windows1252) {
        for (const Line &line : m_lines) {
            if (!fitsWindows1252(line.text)) {
                encoding = TextEncoding::Utf8;
                break;
            }
        }
    }
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes.append(Utf8Bom);
    for (const Line &line : m_lines) {
        if (encoding == TextEncoding::Utf8)
            bytes.append(line.text.toUtf8());
        else
            appendWindows1252(line.text, bytes);
        // Line ends hold only CR and LF, so toLatin1 gives the same bytes under either encoding.
        bytes.append(line.end.toLatin1());
    }

    FileReplacer file(path);
    // The steps stop at the first one that fails, and that failure's description is returned.
    if (!file.open() || !file.write(bytes) || !file.commit())
        return file.errorString();
    return QString();
}

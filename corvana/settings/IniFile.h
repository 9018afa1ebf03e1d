#pragma once

#include "corvana/records/TextEncoding.h"

#include <QString>
#include <optional>
#include <vector>

// A file in the Windows initialisation-file layout, held as its lines so
// that a change touches only the line of its own key: every other line,
// comment, blank line, line end and the order of the file stay as they
// were. Section and key names are compared without regard to letter case;
// the first section and the first key of a name count.
class IniFile {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    // Reads `path`; a missing file is an empty one.
    LoadResult load(const QString &path);

    // The value of `key` in `section` with the spaces and tabs around it
    // removed, or nothing when there is no such key.
    std::optional<QString> value(const QString &section, const QString &key) const;
    // Changes the key's line, or adds the key at the end of its section, or
    // the section at the end of the file.
    void setValue(const QString &section, const QString &key, const QString &value);

    // Writes the whole file in the encoding it was read in (UTF-8 when new,
    // or when the text no longer fits Windows-1252), replacing the old file
    // only once the new one is complete. Returns the system's description
    // of a failure, or the empty text.
    QString save(const QString &path) const;

    // Why the last load found the file unreadable.
    QString errorString() const { return m_error; }

private:
    struct Line {
        QString text;
        QString end; // "\r\n", "\n", "\r", or empty for a last line without one
    };

    // Index of the header line of `section`, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the section header after `from`, or the number of lines.
    qsizetype endOfSection(qsizetype from) const;
    void ensureLineEnd(qsizetype line);

    std::vector<Line> m_lines;
    TextEncoding m_encoding = TextEncoding::Utf8;
    bool m_byteOrderMark = false;
    QString m_newline = QStringLiteral("\r\n");
    QString m_error;
};

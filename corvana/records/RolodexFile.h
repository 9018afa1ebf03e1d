#pragma once

#include "corvana/records/FileSnapshot.h"
#include "corvana/records/TextEncoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

class ContactStore;

// How a rolodex file is stored, so that it is written back the way it came.
struct RolodexFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false; // the file began with one; it is written back
};

// Reads a rolodex file line by line; CR LF, LF and CR each end a line. The
// file is read in blocks, so a file of any size or a line of any length
// never has to be held twice.
class RolodexLineReader {
public:
    explicit RolodexLineReader(const QString &path);

    bool open();
    // The next line without its line end, valid until the next call; false
    // at the end of the file or when reading failed (see failed()).
    bool next(QByteArrayView &line);
    bool failed() const { return m_failed; }
    // The system's description of what went wrong.
    QString errorString() const { return m_file.errorString(); }
    // The file began with a UTF-8 byte order mark (not part of any line).
    bool hadByteOrderMark() const { return m_hadByteOrderMark; }
    // The bytes read so far and the file's time when it was opened; after
    // the last line, the snapshot of the whole file as it was read.
    FileSnapshot snapshot() const;

private:
    bool fill();
    qsizetype findLineEnd(qsizetype from);

    QFile m_file;
    ContentHash m_hash;
    QDateTime m_modified;
    std::vector<char> m_buffer;
    qsizetype m_pos = 0;        // start of what is not yet handed out
    qsizetype m_end = 0;        // end of what was read
    qsizetype m_lfAt = -1;      // a known LF at or after m_pos
    qsizetype m_noLfBefore = 0; // no LF in [m_pos, m_noLfBefore)
    bool m_atEnd = false;
    bool m_failed = false;
    bool m_skipLf = false; // the last line ended in CR at the end of a block
    bool m_started = false;
    bool m_hadByteOrderMark = false;
};

// Decodes the lines of one file: as UTF-8 while every line so far is valid
// UTF-8, as Windows-1252 from the first line that is not.
class RolodexLineDecoder {
public:
    // `switched` turns true at the line that changed the file to
    // Windows-1252; the lines decoded before it must be decoded again with
    // redecode().
    QString decode(QByteArrayView line, bool &switched);
    // The same line as UTF-8: `line` itself while the file is UTF-8,
    // otherwise its conversion, kept in `converted`.
    QByteArrayView toUtf8(QByteArrayView line, QByteArray &converted, bool &switched);
    static QString redecode(const QString &utf8Line);
    TextEncoding encoding() const { return m_encoding; }

private:
    TextEncoding m_encoding = TextEncoding::Utf8;
};

// Reads every line of `path` that is not empty into `records`, as the
// collection loads them, with the file's format and snapshot. Returns the
// system's description of a failure, or the empty text.
QString readRolodexRecords(const QString &path, QStringList &records, RolodexFormat &format, FileSnapshot &snapshot);

// A rolodex file is text. A program, a picture or an archive opened by
// mistake would load as garbage and be overwritten at the next save, so
// the beginning of a file is looked at before it is loaded.
constexpr qsizetype TextCheckSize = 4096;
// False when `firstBlock` holds a NUL byte, or when more than half of its
// bytes are control characters (TAB, CR and LF are text).
bool LooksLikeText(QByteArrayView firstBlock);
// LooksLikeText of the file's first TextCheckSize bytes. A file that cannot
// be read counts as text: loading it reports why it cannot be read.
bool FileLooksLikeText(const QString &path);
// The question asked before a file that is not text is loaded.
QString NotTextQuestion(const QString &path);
inline const QString NotTextTitle = QStringLiteral("Open Corvana file");

// Writes every record except the deleted marker "*" as one line ended by CR
// LF, into a temporary file in the same folder that replaces `path` only
// once it is complete. A Windows-1252 file that would lose a character is
// written as UTF-8 instead, and `format` says so afterwards. Returns the
// system's description of a failure, or the empty text; `written`, when
// given, gets the snapshot of the bytes written.
QString writeRolodexFile(const QString &path, const ContactStore &records, RolodexFormat &format,
                         FileSnapshot *written = nullptr);

/*
 * Reads and writes rolodex files. RolodexLineReader must be opened before next() is called; it
 * reads 1 MiB blocks into one buffer, hashes every byte once and hands out lines as views into the
 * buffer, while RolodexLineDecoder turns each line into text, switching to Windows-1252 at the
 * first line that is not valid UTF-8. readRolodexRecords drives both and re-decodes the earlier
 * records when that switch happens. writeRolodexFile writes the records through a FileReplacer and
 * starts again as UTF-8 when a Windows-1252 file cannot hold a character.
 */
#include "corvana/records/RolodexFile.h"

#include "corvana/records/ContactStore.h"
#include "corvana/records/TextCodec.h"

#include "corvana/records/FileReplacer.h"

#include <cstring>

namespace {

// Both the size of each read and the point at which the write buffer is flushed.
constexpr qsizetype BlockSize = 1 << 20;

} // namespace

RolodexLineReader::RolodexLineReader(const QString &path)
    : m_file(path)
{
}

bool RolodexLineReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_failed = true;
        return false;
    }
    m_modified = m_file.fileTime(QFileDevice::FileModificationTime);
    return true;
}

FileSnapshot RolodexLineReader::snapshot() const
{
    FileSnapshot snapshot;
    snapshot.exists = true;
    // The size is the hash's count of bytes read, byte order mark included.
    snapshot.size = m_hash.size();
    snapshot.modified = m_modified;
    snapshot.hash = m_hash.result();
    return snapshot;
}

// Reads the next block behind what is left of the buffer; false at the end
// of the file or on a failure.
bool RolodexLineReader::fill()
{
    if (m_atEnd || m_failed)
        return false;
    const qsizetype kept = m_end - m_pos;
    // Unread bytes move to the front; a known LF keeps its position relative to them, and one
    // already passed is forgotten.
    if (m_pos > 0) {
        memmove(m_buffer.data(), m_buffer.data() + m_pos, size_t(kept));
        m_lfAt = m_lfAt >= m_pos ? m_lfAt - m_pos : -1;
        m_noLfBefore = std::max<qsizetype>(0, m_noLfBefore - m_pos);
        m_pos = 0;
        m_end = kept;
    }
    // A line longer than the buffer makes it grow; otherwise it is reused.
    if (qsizetype(m_buffer.size()) < kept + BlockSize)
        m_buffer.resize(std::max(2 * m_buffer.size(), size_t(kept + BlockSize)));
    const qint64 got = m_file.read(m_buffer.data() + kept, qint64(m_buffer.size()) - kept);
    if (got < 0) {
        m_failed = true;
        return false;
    }
    m_end = kept + got;
    if (got == 0) {
        m_atEnd = true;
        return false;
    }
    // Only the new bytes are hashed, so each byte of the file is hashed exactly once.
    m_hash.add(QByteArrayView(m_buffer.data() + kept, got));
    if (!m_started) {
        m_started = true;
        // Checked on the first block only; skipping three bytes also tells findLineEnd that they
        // hold no LF.
        if (QByteArrayView(m_buffer.data(), m_end).startsWith(Utf8Bom)) {
            m_hadByteOrderMark = true;
            m_pos = 3;
            m_noLfBefore = 3;
        }
    }
    return true;
}

// Index of the first CR or LF at or after `from`, or -1 when the buffer
// holds none. A file with CR line ends has no LF at all, so where the last
// search for LF stopped is remembered instead of searching again per line.
qsizetype RolodexLineReader::findLineEnd(qsizetype from)
{
    const char *data = m_buffer.data();
    // A new LF search runs only when the known one lies before `from`. For "a\rb\rc\n" the search
    // from 0 finds the LF at 5 and CR at 1; the call from 2 reuses 5 and finds CR at 3.
    if (m_lfAt < from) {
        m_lfAt = -1;
        const qsizetype start = std::max(from, m_noLfBefore);
        if (start < m_end) {
            const void *lf = memchr(data + start, '\n', size_t(m_end - start));
            m_lfAt = lf ? static_cast<const char *>(lf) - data : -1;
        }
        m_noLfBefore = m_lfAt >= 0 ? m_lfAt : m_end;
    }
    const qsizetype limit = m_lfAt >= 0 ? m_lfAt : m_end;
    // CR is searched only before the known LF, so whichever comes first ends the line.
    const void *cr = memchr(data + from, '\r', size_t(limit - from));
    if (cr)
        return static_cast<const char *>(cr) - data;
    return m_lfAt;
}

bool RolodexLineReader::next(QByteArrayView &line)
{
    if (m_failed)
        return false;
    if (!m_started)
        fill();
    for (;;) {
        // A CR was the last byte of the previous block; its LF, if any, is the first byte that
        // follows, and it is skipped so that CR LF does not yield an empty line.
        if (m_skipLf) {
            if (m_pos < m_end) {
                if (m_buffer[size_t(m_pos)] == '\n')
                    ++m_pos;
                m_skipLf = false;
            } else if (!fill()) {
                m_skipLf = false;
                if (m_failed)
                    return false;
            }
            continue;
        }
        const qsizetype end = m_pos < m_end ? findLineEnd(m_pos) : -1;
        if (end >= 0) {
            line = QByteArrayView(m_buffer.data() + m_pos, end - m_pos);
            m_pos = end + 1;
            if (m_buffer[size_t(end)] == '\r') {
                if (m_pos < m_end) {
                    if (m_buffer[size_t(m_pos)] == '\n')
                        ++m_pos;
                } else {
                    m_skipLf = true;
                }
            }
            return true;
        }
        // At the end of the file the unended remainder is the last line; a file that ends in a
        // line end yields no extra empty line.
        if (!fill()) {
            if (m_failed)
                return false;
            if (m_pos < m_end) {
                line = QByteArrayView(m_buffer.data() + m_pos, m_end - m_pos);
                m_pos = m_end;
                return true;
            }
            return false;
        }
    }
}

QString RolodexLineDecoder::decode(QByteArrayView line, bool &switched)
{
    switched = false;
    if (m_encoding == TextEncoding::Utf8) {
        if (isValidUtf8(line))
            return QString::fromUtf8(line);
        // The switch is for good: every later line is decoded as Windows-1252 without being
        // checked.
        m_encoding = TextEncoding::Windows1252;
        switched = true;
    }
    return decodeWindows1252(line);
}

QByteArrayView RolodexLineDecoder::toUtf8(QByteArrayView line, QByteArray &converted, bool &switched)
{
    switched = false;
    if (m_encoding == TextEncoding::Utf8) {
        if (isValidUtf8(line))
            return line;
        m_encoding = TextEncoding::Windows1252;
        switched = true;
    }
    converted = decodeWindows1252(line).toUtf8();
    // The returned view points into `converted`, which must outlive it.
    return converted;
}

QString readRolodexRecords(const QString &path, QStringList &records, RolodexFormat &format, FileSnapshot &snapshot)
{
    RolodexLineReader reader(path);
    RolodexLineDecoder decoder;
    if (!reader.open())
        return reader.errorString();
    QByteArrayView bytes;
    while (reader.next(bytes)) {
        bool switched = false;
        QString line = decoder.decode(bytes, switched);
        // The current line was already decoded as Windows-1252, so only the records before it are
        // re-decoded; it is appended afterwards.
        if (switched) {
            for (QString &earlier : records)
                earlier = RolodexLineDecoder::redecode(earlier);
        }
        if (!line.isEmpty())
            records.append(std::move(line));
    }
    if (reader.failed())
        return reader.errorString();
    // Format and snapshot are set only after a read without failure.
    format = RolodexFormat{decoder.encoding(), reader.hadByteOrderMark()};
    snapshot = reader.snapshot();
    return QString();
}

bool LooksLikeText(QByteArrayView firstBlock)
{
    qsizetype controls = 0;
    for (const char byte : firstBlock) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == 0)
            return false;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F)
            ++controls;
    }
    // Of 4096 bytes, 2048 control bytes still count as text and 2049 do not; an empty block counts
    // as text.
    return controls * 2 <= firstBlock.size();
}

bool FileLooksLikeText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray firstBlock = file.read(TextCheckSize);
    return LooksLikeText(firstBlock);
}

QString NotTextQuestion(const QString &path)
{
    return QStringLiteral("The file %1 does not look like a rolodex file: it is not text, and it may be a program, "
                          "a picture or an archive. Its contents would show as garbage, and saving would "
                          "replace them.\n\nOpen it anyway?")
        .arg(path);
}

QString RolodexLineDecoder::redecode(const QString &utf8Line)
{
    return decodeWindows1252(utf8Line.toUtf8());
}

namespace {

enum class WriteResult { Written, Failed, DoesNotFit };

// DoesNotFit stops at the first record Windows-1252 cannot hold; the caller then drops this pass.
WriteResult writeLines(FileReplacer &file, const ContactStore &records, const RolodexFormat &format)
{
    QByteArray block;
    block.reserve(BlockSize + 4096);
    if (format.byteOrderMark)
        block.append(Utf8Bom);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.isDeleted(i))
            continue;
        // The records are held as UTF-8 already.
        if (format.encoding == TextEncoding::Utf8) {
            block.append(records.utf8(i));
        } else if (!appendWindows1252(records.text(i), block)) {
            return WriteResult::DoesNotFit;
        }
        // Every line, the last included, ends in CR LF.
        block.append("\r\n", 2);
        if (block.size() >= BlockSize) {
            if (!file.write(block))
                return WriteResult::Failed;
            block.resize(0);
        }
    }
    if (!block.isEmpty() && !file.write(block))
        return WriteResult::Failed;
    return WriteResult::Written;
}

} // namespace

QString writeRolodexFile(const QString &path, const ContactStore &records, RolodexFormat &format, FileSnapshot *written)
{
    // Works on a copy, so `format` changes only after a commit that succeeded.
    RolodexFormat writing = format;
    for (;;) {
        FileReplacer file(path);
        if (!file.open())
            return file.errorString();
        const WriteResult result = writeLines(file, records, writing);
        if (result == WriteResult::DoesNotFit) {
            // Nothing typed may be lost: the whole file becomes UTF-8.
            writing.encoding = TextEncoding::Utf8;
            continue;
        }
        if (result == WriteResult::Failed || !file.commit())
            return file.errorString();
        if (written)
            *written = file.writtenSnapshot();
        format = writing;
        return QString();
    }
}

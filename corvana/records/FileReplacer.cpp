/*
 * Replaces a file through a new file beside it, named after the target plus a random suffix, which
 * commit() renames over the target. Calls go open(), then write() as often as needed, then
 * commit(); before open() or after a failure, write() and commit() return false. A failing step
 * records the error text and removes the temporary file, as the destructor also does. Written
 * bytes feed a ContentHash, whose size and result, with the file's time, form the snapshot after
 * commit.
 */
#include "corvana/records/FileReplacer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray randomSuffix()
{
    // sizeof counts the closing zero, hence the minus one: each of the six picks is one of 62
    // characters.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".", 1);
    for (int i = 0; i < 6; ++i)
        suffix.append(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return suffix;
}

} // namespace

FileReplacer::FileReplacer(const QString &path)
    : m_path(path)
{
}

FileReplacer::~FileReplacer()
{
    discard();
}

bool FileReplacer::fail(int error)
{
    m_error = qt_error_string(error);
    discard();
    return false;
}

void FileReplacer::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(m_temporary.constData());
        m_temporary.clear();
    }
}

bool FileReplacer::open()
{
    // A symbolic link stays a link: the file it points to is replaced.
    const QFileInfo info(m_path);
    QString target = m_path;
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    m_target = QFile::encodeName(target);

    // O_EXCL fails with EEXIST on a taken name, so another name is drawn. Any other error ends at
    // once, and 100 taken names fail as EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = m_target + randomSuffix();
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = temporary;
            break;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);

    // The new file keeps the permissions of the one it replaces.
    struct stat old { };
    // Only a regular file's permissions are copied; a target that did not exist keeps 0666 as the
    // umask leaves it.
    if (::stat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(m_fd, old.st_mode & 07777);
    return true;
}

bool FileReplacer::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return false;
    m_hash.add(bytes);
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    // A write may take only part of the bytes; the next one then says why
    // it cannot take the rest.
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (written == 0)
            return fail(EIO);
        data += written;
        left -= written;
    }
    return true;
}

bool FileReplacer::commit()
{
    if (m_fd < 0)
        return false;
    if (::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    // m_fd is cleared before close, so a failing close does not lead discard() to close the
    // descriptor again.
    m_fd = -1;
    // Linux closes the file even when close() is interrupted.
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    m_written.exists = true;
    m_written.size = m_hash.size();
    m_written.hash = m_hash.result();
    m_written.modified = QFileInfo(QFile::decodeName(m_target)).lastModified();
    return true;
}

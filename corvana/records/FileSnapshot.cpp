#include "corvana/records/FileSnapshot.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr qint64 HashBlockSize = 1 << 20;

} // namespace

ContentHash::ContentHash()
    : m_hash(QCryptographicHash::Sha1)
{
}

void ContentHash::add(QByteArrayView bytes)
{
    m_hash.addData(bytes);
    m_size += bytes.size();
}

QByteArray ContentHash::result() const
{
    return m_hash.resultView().toByteArray();
}

FileSnapshot FileSnapshot::of(const QString &path)
{
    FileSnapshot snapshot;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return snapshot;
    snapshot.exists = true;
    snapshot.size = info.size();
    snapshot.modified = info.lastModified();
    if (!file.open(QIODevice::ReadOnly))
        return snapshot;
    ContentHash hash;
    QByteArray block(HashBlockSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            return snapshot;
        if (got == 0)
            break;
        hash.add(QByteArrayView(block.constData(), got));
    }
    // The bytes read are what the snapshot stands for, even if the file
    // grew while it was read.
    snapshot.size = hash.size();
    snapshot.hash = hash.result();
    return snapshot;
}

FileOnDisk compareWithDisk(const FileSnapshot &known, const QString &path, bool quick)
{
    const QFileInfo info(path);
    const bool exists = info.exists() && !info.isDir();
    if (!exists)
        return known.exists ? FileOnDisk::Missing : FileOnDisk::AsKnown;
    if (!known.exists || info.size() != known.size)
        return FileOnDisk::Changed;
    if (quick && info.lastModified() == known.modified)
        return FileOnDisk::AsKnown;
    const FileSnapshot now = FileSnapshot::of(path);
    // A file that cannot be read (now or when it was known) is judged by
    // its size and time alone.
    if (now.hash.isEmpty() || known.hash.isEmpty())
        return now.size == known.size && now.modified == known.modified ? FileOnDisk::AsKnown : FileOnDisk::Changed;
    return now.size == known.size && now.hash == known.hash ? FileOnDisk::AsKnown : FileOnDisk::Changed;
}

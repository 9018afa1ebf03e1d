#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDateTime>
#include <QString>

// What a file held when Corvana last read or wrote it: enough to tell later
// whether another program has changed it since. The hash covers every byte,
// so a file that was only touched (a new time, the same bytes) counts as
// unchanged, and one rewritten within the same second as changed.
struct FileSnapshot {
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QByteArray hash; // empty when the file could not be read

    // The file at `path` as it is now, read and hashed.
    static FileSnapshot of(const QString &path);
};

// The hash of bytes as they are read or written, block by block, so a file
// is never read a second time to know its snapshot.
class ContentHash {
public:
    ContentHash();
    void add(QByteArrayView bytes);
    qint64 size() const { return m_size; }
    QByteArray result() const;

private:
    QCryptographicHash m_hash;
    qint64 m_size = 0;
};

// How the file stands against the snapshot taken when it was last read or
// written.
enum class FileOnDisk {
    AsKnown, // the same bytes (or still missing, when it was missing)
    Changed, // other bytes, or a file where there was none
    Missing, // deleted or moved away
};

// With `quick`, a file of the known size and time is taken as unchanged
// without being read: for the watcher's frequent looks. Before a save the
// bytes are always compared.
FileOnDisk compareWithDisk(const FileSnapshot &known, const QString &path, bool quick = false);

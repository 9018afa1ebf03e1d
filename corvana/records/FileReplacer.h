#pragma once

#include "corvana/records/FileSnapshot.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Writes the new contents of a file into a temporary file in the same
// folder and puts it in place of the old one only once it is complete and
// on the disk. A failure at any step (creating the temporary file, writing,
// flushing to the disk, closing, renaming over the old file) leaves the old
// file as it was and no temporary file behind, and errorString() then holds
// the system's own description of what went wrong ("No space left on
// device", "Is a directory", ...).
class FileReplacer {
public:
    explicit FileReplacer(const QString &path);
    ~FileReplacer(); // removes the temporary file unless it was committed
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    bool open();
    bool write(QByteArrayView bytes);
    // Flushes the new contents to the disk, closes the file and renames it
    // over the old one.
    bool commit();

    QString errorString() const { return m_error; }
    // After a commit: the bytes written and the file's time then.
    FileSnapshot writtenSnapshot() const { return m_written; }

private:
    bool fail(int error);
    void discard();

    QString m_path;
    QByteArray m_target;    // the file replaced, symbolic links followed
    QByteArray m_temporary; // empty while there is none
    int m_fd = -1;
    QString m_error;
    ContentHash m_hash;
    FileSnapshot m_written;
};

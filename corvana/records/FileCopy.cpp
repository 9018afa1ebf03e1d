/*
 * Tells whether two paths reach one file by comparing the device and inode that stat gives. Copies
 * a file in one-megabyte chunks through a FileReplacer, so the target changes only when the whole
 * copy commits.
 */
#include "corvana/records/FileCopy.h"

#include "corvana/records/FileReplacer.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

bool isSameFile(const QString &first, const QString &second)
{
    // Empty or unreadable paths never count as the same file.
    if (first.isEmpty() || second.isEmpty())
        return false;
    struct stat a { };
    struct stat b { };
    if (::stat(QFile::encodeName(first).constData(), &a) != 0 || ::stat(QFile::encodeName(second).constData(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString copyFile(const QString &source, const QString &target)
{
    if (source.isEmpty())
        return QStringLiteral("No source file was given.");
    QFile input(source);
    if (QFileInfo(source).isDir())
        return QStringLiteral("%1 is a folder, not a file.").arg(source);
    if (!input.open(QIODevice::ReadOnly))
        return input.errorString();
    FileReplacer output(target);
    if (!output.open())
        return output.errorString();
    constexpr qint64 ChunkSize = 1 << 20;
    while (!input.atEnd()) {
        const QByteArray chunk = input.read(ChunkSize);
        // An empty chunk without an error is the end of the input. On a read error, returning
        // destroys output, which removes the temporary file.
        if (chunk.isEmpty() && input.error() != QFileDevice::NoError)
            return input.errorString();
        if (!output.write(chunk))
            return output.errorString();
    }
    if (input.error() != QFileDevice::NoError)
        return input.errorString();
    if (!output.commit())
        return output.errorString();
    return QString();
}

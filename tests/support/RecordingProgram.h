#pragma once

// A small shell script that stands in for a program a user registers: each
// run writes how many arguments it got and each argument, one a line, to
// `received.txt` beside itself. Tests start it for real and read back what
// it was given.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class RecordingProgram {
public:
    // Writes the script as `folder`/`name` (the folder is made if missing).
    RecordingProgram(const QString &folder, const QString &name)
        : m_path(QDir(folder).filePath(name))
        , m_received(QDir(folder).filePath(QStringLiteral("received.txt")))
    {
        QDir().mkpath(folder);
        QFile script(m_path);
        if (!script.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(m_path));
        // Written to a temporary name first, so a reader never sees half.
        script.write("#!/bin/sh\n"
                     "out=\"$(dirname \"$0\")/received.txt\"\n"
                     "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                     "mv \"$out.part\" \"$out\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return m_path; }
    bool hasRun() const { return QFile::exists(m_received); }
    // The arguments of the last run; empty before any.
    QStringList arguments() const
    {
        QFile file(m_received);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        const int count = lines.value(0).toInt();
        return lines.mid(1, count);
    }
    void forget() const { QFile::remove(m_received); }

private:
    QString m_path;
    QString m_received;
};

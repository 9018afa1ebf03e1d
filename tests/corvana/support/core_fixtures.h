#pragma once

// Fixtures for the tests of contact records and settings: a status line
// that keeps every text it was given, and a temporary program folder.

#include "corvana/records/StatusLine.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class RecordingStatusLine : public StatusLine {
public:
    void setStatusText(const QString &text, bool repaintNow = false) override
    {
        m_text = text;
        texts.append(text);
        repaints.append(repaintNow);
    }
    QString statusText() const override { return m_text; }

    QStringList texts;
    QList<bool> repaints;

private:
    QString m_text;
};

// A temporary folder that is Corvana's program folder while it lives.
class TemporaryCorvanaHome {
public:
    TemporaryCorvanaHome()
        : m_previous(qgetenv("CORVANA_HOME"))
    {
        qputenv("CORVANA_HOME", m_dir.path().toLocal8Bit());
    }
    ~TemporaryCorvanaHome()
    {
        if (m_previous.isEmpty())
            qunsetenv("CORVANA_HOME");
        else
            qputenv("CORVANA_HOME", m_previous);
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

#pragma once

// Fixtures for the tests of contact records and settings: a status line
// that keeps every text it was given, file helpers, and a rolodex of its own
// in a temporary program folder.

#include "corvana/records/NameListModel.h"
#include "corvana/records/StatusLine.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "platform/Dialogs.h"
#include "support/ScopedProgramFolder.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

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

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stores a setting the way the program does; true when it was written.
inline bool storeSetting(const QString &section, const QString &key, const QString &value)
{
    SettingsProblems problems;
    return WriteIniString(section, key, value, problems);
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A rolodex on its own name list and status line, in a fresh program
// folder, with every box it shows recorded. `Status` is the status line
// kind, for tests that watch more than the texts.
template <typename Status = RecordingStatusLine>
struct RolodexFixture {
    ScopedProgramFolder home{"CORVANA_HOME"};
    platform::RecordingDialogs boxes;
    Status status;
    NameListModel names;
    clsRolodex rolodex{status, names};

    // Writes `bytes` as the file `name` in the program folder; its path.
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = home.filePath(name);
        if (!writeBytes(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Loads `bytes` and saves them back; what the saved file holds.
    QByteArray roundTrip(const QByteArray &bytes)
    {
        const QString path = file("round.crv", bytes);
        if (!rolodex.GetFile(path).succeeded() || !rolodex.SaveFile(path).succeeded())
            return "failed";
        return readBytes(path);
    }
};

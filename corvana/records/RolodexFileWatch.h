#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// Tells when something may have happened to a file on disk: written in
// place, replaced by a rename (as editors and sync tools save), deleted or
// created again. It watches the file and its folder and follows a file
// replaced under the same name. Bursts of events (a save writes a temporary
// file, renames it, sets its times) come as one signal a moment after the
// last one; whether the bytes really changed is for the receiver to check.
class RolodexFileWatch : public QObject {
    Q_OBJECT
public:
    explicit RolodexFileWatch(QObject *parent = nullptr);

    void watch(const QString &path);
    void stop();
    QString path() const { return m_path; }

    // How long the watch waits after the last event.
    static constexpr int SettleMilliseconds = 200;

signals:
    void touched();

private:
    void noteEvent();
    void followFile();

    QString m_path;
    QFileSystemWatcher *m_watcher;
    QTimer *m_settle;
};

#include "corvana/records/RolodexFileWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

RolodexFileWatch::RolodexFileWatch(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMilliseconds);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &RolodexFileWatch::noteEvent);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &RolodexFileWatch::noteEvent);
    connect(m_settle, &QTimer::timeout, this, [this] {
        // The watch may still be on a file that was replaced but is held
        // open somewhere: it starts afresh on what the name is now.
        if (m_watcher->files().contains(m_path))
            m_watcher->removePath(m_path);
        followFile();
        emit touched();
    });
}

void RolodexFileWatch::watch(const QString &path)
{
    stop();
    m_path = path;
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher->addPath(folder);
    followFile();
}

void RolodexFileWatch::stop()
{
    m_settle->stop();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_path.clear();
}

void RolodexFileWatch::noteEvent()
{
    if (m_path.isEmpty())
        return;
    followFile();
    m_settle->start();
}

// A file replaced by a rename is a new file under the old name, and the
// watcher lets go of a path whose file went away: it is watched again
// whenever it is there.
void RolodexFileWatch::followFile()
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return;
    if (!m_watcher->files().contains(m_path))
        m_watcher->addPath(m_path);
}

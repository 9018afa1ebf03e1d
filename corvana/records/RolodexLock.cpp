/*
 * Manages the hidden lock file beside a rolodex file. acquire() creates it with an exclusive
 * create. If one is already there, it reads the owner back. When that owner is this process, the
 * lock is simply taken again. When the owner is unreadable or its process no longer runs on this
 * host, the file is removed and the create tried once more. release() deletes the file only while
 * it still names this process. The file text is built by lockFileText() and read back by
 * parseLockFileText().
 */
#include "corvana/records/RolodexLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace {

QString userName()
{
    // The variables are tried in this order and the first non-empty one wins; with none set, the
    // user is the empty string.
    for (const char *variable : {"USER", "LOGNAME", "USERNAME"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

// The owner named by the lock file at `lockPath`, or false when there is
// none or it names nobody.
bool readOwner(const QString &lockPath, LockOwner &owner)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 4096 bytes are read, so a longer file is judged by its start only.
    return parseLockFileText(file.read(4096), owner);
}

} // namespace

LockOwner LockOwner::thisProcess()
{
    return {QSysInfo::machineHostName(), QCoreApplication::applicationPid(), userName()};
}

QByteArray lockFileText(const LockOwner &owner)
{
    return "corvana-lock\nhost=" + owner.host.toUtf8() + "\npid=" + QByteArray::number(owner.pid)
           + "\nuser=" + owner.user.toUtf8() + "\n";
}

bool parseLockFileText(const QByteArray &text, LockOwner &owner)
{
    LockOwner parsed;
    // Lines without '=' (such as the header line) are skipped, unknown keys are ignored and a
    // repeated key overrides the earlier one.
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        if (key == "host")
            parsed.host = QString::fromUtf8(value);
        else if (key == "pid")
            parsed.pid = value.toLongLong();
        else if (key == "user")
            parsed.user = QString::fromUtf8(value);
    }
    // The user may be empty, but "host=box" with pid 0, a negative pid or an unparsable pid
    // (toLongLong gives 0) names nobody.
    if (parsed.host.isEmpty() || parsed.pid <= 0)
        return false;
    owner = parsed;
    return true;
}

RolodexLock::~RolodexLock()
{
    release();
}

QString RolodexLock::lockPathFor(const QString &file)
{
    const QFileInfo info(file);
    return info.dir().filePath(QStringLiteral(".~") + info.fileName() + QStringLiteral(".lock"));
}

bool RolodexLock::isRunning(const LockOwner &owner)
{
    // A process on another machine cannot be probed from here.
    if (owner.host != QSysInfo::machineHostName())
        return true;
#ifdef Q_OS_UNIX
    // EPERM: it runs, under another user.
    return ::kill(pid_t(owner.pid), 0) == 0 || errno == EPERM;
#else
    // Here every owner counts as running, so a readable lock of another process always ends in
    // HeldBy.
    return true;
#endif
}

RolodexLock::Outcome RolodexLock::acquire(const QString &file)
{
    release();
    m_holder = LockOwner();
    const QString lockPath = lockPathFor(file);
    const LockOwner me = LockOwner::thisProcess();
    // Two rounds: a stale lock found in the first is removed and the lock
    // made in the second.
    for (int round = 0; round < 2; ++round) {
        QFile lockFile(lockPath);
        // NewOnly fails when the file exists, so of two processes creating it at once only one
        // succeeds.
        if (lockFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QByteArray text = lockFileText(me);
            // A short write or failed flush removes the file again instead of leaving a lock that
            // may not parse.
            const bool written = lockFile.write(text) == text.size() && lockFile.flush();
            lockFile.close();
            if (!written) {
                QFile::remove(lockPath);
                return Outcome::NotPossible;
            }
            m_lockPath = lockPath;
            return Outcome::Taken;
        }
        // The create failed yet nothing is there, so the folder itself refuses new files.
        if (!QFileInfo::exists(lockPath))
            return Outcome::NotPossible;
        LockOwner owner;
        const bool named = readOwner(lockPath, owner);
        // Equality compares host, pid and user together.
        if (named && owner == me) {
            // Left by this very process: it is ours again.
            m_lockPath = lockPath;
            return Outcome::Taken;
        }
        if (named && isRunning(owner)) {
            m_holder = owner;
            return Outcome::HeldBy;
        }
        // After a removal the loop runs again; if another process made a new lock in between, it
        // is judged once more, and a second stale lock ends at the final NotPossible.
        if (!QFile::remove(lockPath))
            return Outcome::NotPossible;
    }
    return Outcome::NotPossible;
}

void RolodexLock::release()
{
    if (m_lockPath.isEmpty())
        return;
    // Another Corvana may have taken over a lock it found stale; its lock
    // stays.
    LockOwner owner;
    // Reading back before removing keeps a lock that another process took over after finding ours
    // stale.
    if (readOwner(m_lockPath, owner) && owner == LockOwner::thisProcess())
        QFile::remove(m_lockPath);
    m_lockPath.clear();
}

#pragma once

#include <QString>

// Who holds a rolodex file open: the lock file's contents.
struct LockOwner {
    QString host;
    qint64 pid = 0;
    QString user;

    // This very program.
    static LockOwner thisProcess();
    bool operator==(const LockOwner &other) const = default;
};

// Marks a rolodex file as open in a Corvana, with a hidden file beside it
// (`.~friends.crv.lock` for `friends.crv`) that names the host, process and
// user, so that a second Corvana, on this machine or another one sharing
// the folder, can say who has it open. A lock whose process no longer runs
// on this host (a Corvana that crashed) never counts, nor does a lock file
// that cannot be read back. Only the lock this process made is removed.
class RolodexLock {
public:
    enum class Outcome {
        Taken,      // the file is locked for this process
        HeldBy,     // another running Corvana holds it: see holder()
        NotPossible // no lock file can be made there (a read-only folder)
    };

    RolodexLock() = default;
    ~RolodexLock(); // releases
    RolodexLock(const RolodexLock &) = delete;
    RolodexLock &operator=(const RolodexLock &) = delete;

    static QString lockPathFor(const QString &file);

    // Locks `file`; a lock already held for another file is released first.
    Outcome acquire(const QString &file);
    LockOwner holder() const { return m_holder; }
    // Removes the lock file when this process made it.
    void release();
    bool holds() const { return !m_lockPath.isEmpty(); }

    // Tells whether `owner`'s process still runs; a process on another host
    // is taken to run.
    static bool isRunning(const LockOwner &owner);

private:
    QString m_lockPath; // of the lock this process holds
    LockOwner m_holder;
};

// The lock file's text and back: one "key=value" per line.
QByteArray lockFileText(const LockOwner &owner);
// False when the text names no host and process.
bool parseLockFileText(const QByteArray &text, LockOwner &owner);

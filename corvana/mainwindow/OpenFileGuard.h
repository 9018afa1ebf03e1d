#pragma once

#include "corvana/records/FileSnapshot.h"
#include "corvana/records/RolodexLock.h"

#include <QObject>
#include <QString>
#include <functional>

class RolodexFileWatch;
class StatusLine;
class clsRolodex;
struct ReloadPlan;

// Keeps the open rolodex file safe from other programs that write it: a
// second Corvana, a sync tool, an editor, a colleague on a shared folder.
// It locks the file while it is open, watches it and tells the user in the
// status bar when another program changed it (offering to reload while this
// window has nothing unsaved), and before every save asks how to keep both
// versions when the file is no longer the one last read or written. The
// rules live in the domain (clsRolodex, RolodexMerge, RolodexLock); this
// class asks the questions and carries out the answers.
class OpenFileGuard : public QObject {
    Q_OBJECT
public:
    // `panelEdited` tells whether the contact on screen holds edits that
    // are not yet in the collection.
    OpenFileGuard(clsRolodex &rolodex, StatusLine &status, std::function<bool()> panelEdited,
                  QObject *parent = nullptr);
    ~OpenFileGuard() override;

    // Before `path` is opened or created: locks it and watches it. False
    // when another Corvana has it open and the user chose not to open it.
    bool claim(const QString &path);
    // The file is closed: the watch ends and the lock goes.
    void release();

    // While the file is being read (the window keeps painting meanwhile),
    // a change by another program waits; it is looked at once the reading
    // is done, against what was read.
    void setReading(bool reading);

    // Saves the collection to `path`, first asking when another program
    // changed or removed the file since it was last read or written.
    // Returns the path written (`path`, or another file the user chose), or
    // the empty text when nothing was written: the user cancelled, or the
    // failure was shown.
    QString save(const QString &path);

    // Texts of the questions, for the help and the tests.
    static QString changedQuestion(const QString &path, const QStringList &changedOnBothSides);
    static QString missingQuestion(const QString &path);
    static QString lockedQuestion(const QString &path, const LockOwner &owner);
    static QString reloadQuestion(const QString &path);

signals:
    // The collection now holds the file as another program left it, with
    // this window's changes on top: the name list is to be filled again.
    void reloaded();

private:
    enum class SaveStep { Write, WriteElsewhere, Reloaded, Stop };
    SaveStep askAboutChangedFile(const QString &path);
    SaveStep askAboutMissingFile(const QString &path);
    QString chooseOtherFile(const QString &path);
    void follow(const QString &path);
    void fileTouched();
    ReloadPlan readAgain(const QString &path) const;
    // Saves the collection to `path` under the hourglass; false, after the
    // box, when it could not be written.
    bool write(const QString &path);
    void reload(const ReloadPlan &plan);

    clsRolodex &m_rolodex;
    StatusLine &m_status;
    std::function<bool()> m_panelEdited;
    RolodexLock m_lock;
    RolodexFileWatch *m_watch;
    // The version of the file the user chose not to reload: not offered
    // again.
    FileSnapshot m_declined;
    bool m_asking = false;
    bool m_reading = false;
    bool m_touchedWhileReading = false;
};

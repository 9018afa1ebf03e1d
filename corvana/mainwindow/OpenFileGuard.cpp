/*
 * claim and release bracket an open file with the lock and the watch. save loops through checking
 * the file on disk, asking the user, and writing, until it reaches a write or a stop. fileTouched
 * reacts to the watch between saves. m_declined remembers a refused reload and is reset whenever
 * the open file, or its contents as known, change. m_reading defers a touch until
 * setReading(false), and m_asking stops a second question while one is already open.
 */
#include "corvana/mainwindow/OpenFileGuard.h"

#include "corvana/records/RolodexFileWatch.h"
#include "corvana/records/StatusLine.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/ProblemBoxes.h"
#include "platform/Dialogs.h"
#include "platform/MousePointer.h"

#include <QApplication>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

const QString SaveTitle = QStringLiteral("Save Corvana file");
const QString OpenTitle = QStringLiteral("Open Corvana file");
const QString ReloadTitle = QStringLiteral("Corvana");
const QString ReloadChoice = QStringLiteral("&Reload and apply my changes");
const QString SaveElsewhereChoice = QStringLiteral("Save &as another file...");
const QString OverwriteChoice = QStringLiteral("&Overwrite (their changes are lost)");
const QString SaveAgainChoice = QStringLiteral("&Save it again");
const QString CancelChoice = QStringLiteral("Cancel");
// A question lists this many contacts at most.
constexpr qsizetype ListedContacts = 10;

// Indents each name by two spaces and shows at most ListedContacts of them, one per line. With 13
// names, the first 10 are shown and a last line reads "and 3 more". An empty list gives the empty
// text.
QString listOfNames(const QStringList &names)
{
    QStringList shown = names.first(qMin(names.size(), ListedContacts));
    for (QString &name : shown)
        name.prepend(QStringLiteral("  "));
    if (names.size() > ListedContacts)
        shown << QStringLiteral("  and %1 more").arg(names.size() - ListedContacts);
    return shown.join(QLatin1Char('\n'));
}

} // namespace

// The watch is parented to the guard and goes with it; its touched signal drives fileTouched.
OpenFileGuard::OpenFileGuard(clsRolodex &rolodex, StatusLine &status, std::function<bool()> panelEdited,
                             QObject *parent)
    : QObject(parent)
    , m_rolodex(rolodex)
    , m_status(status)
    , m_panelEdited(std::move(panelEdited))
    , m_watch(new RolodexFileWatch(this))
{
    connect(m_watch, &RolodexFileWatch::touched, this, &OpenFileGuard::fileTouched);
}

OpenFileGuard::~OpenFileGuard() = default;

// %1 appears twice in the text, and both take the path. The names changed on both sides, when
// there are any, follow as an indented list.
QString OpenFileGuard::changedQuestion(const QString &path, const QStringList &changedOnBothSides)
{
    QString text = QStringLiteral("Another program has changed the file %1 since Corvana read it.\n\n"
                                  "Reload and apply my changes: read the file again, keeping the other program's "
                                  "contacts, and save it with your changes on top.\n"
                                  "Save as another file: save your contacts under a new name and leave %1 as the "
                                  "other program left it.\n"
                                  "Overwrite: save your contacts over the file; the other program's changes are lost.")
                       .arg(path);
    if (!changedOnBothSides.isEmpty()) {
        text += QStringLiteral("\n\nThese contacts were changed both here and by the other program. Reloading keeps "
                               "your version of each, or the changed one where a side deleted the contact:\n")
                + listOfNames(changedOnBothSides);
    }
    return text;
}

QString OpenFileGuard::missingQuestion(const QString &path)
{
    return QStringLiteral("The file %1 was deleted or moved by another program since Corvana read it.\n\n"
                          "Save it again: create %1 anew with your contacts.\n"
                          "Save as another file: save your contacts under a new name.")
        .arg(path);
}

QString OpenFileGuard::lockedQuestion(const QString &path, const LockOwner &owner)
{
    // Without a user name, the lock holder is described by host and process only.
    const QString who = owner.user.isEmpty()
                            ? QStringLiteral("on %1, process %2").arg(owner.host).arg(owner.pid)
                            : QStringLiteral("user %1 on %2, process %3").arg(owner.user, owner.host).arg(owner.pid);
    return QStringLiteral("The file %1 is open in another Corvana (%2).\n\n"
                          "If you open it here too, each save asks before it replaces the other's changes. "
                          "Open it anyway?")
        .arg(path, who);
}

QString OpenFileGuard::reloadQuestion(const QString &path)
{
    return QStringLiteral("Another program has changed the file %1.\n\n"
                          "You have no unsaved changes here. Reload the file to see its contacts as they are now?")
        .arg(path);
}

bool OpenFileGuard::claim(const QString &path)
{
    // Only a lock held by another Corvana makes the user decide; any other outcome of acquire
    // opens the file without a question.
    if (m_lock.acquire(path) == RolodexLock::Outcome::HeldBy) {
        const platform::MessageAnswer answer = platform::dialogs().messageBox(
            lockedQuestion(path, m_lock.holder()), OpenTitle, platform::MessageIcon::Question,
            platform::MessageButtons::YesNo);
        if (answer != platform::MessageAnswer::Yes)
            return false;
    }
    // A newly claimed file starts with no declined version, so any change to it is offered for
    // reload again.
    m_declined = FileSnapshot();
    m_watch->watch(path);
    return true;
}

void OpenFileGuard::release()
{
    m_watch->stop();
    m_lock.release();
    m_declined = FileSnapshot();
}

// Unlike claim, this asks nothing: the outcome of acquire is ignored.
void OpenFileGuard::follow(const QString &path)
{
    // Saved under another name: that file is the open one now. The user
    // chose it, so another Corvana's lock on it only means no lock here.
    m_lock.acquire(path);
    m_declined = FileSnapshot();
    m_watch->watch(path);
}

QString OpenFileGuard::save(const QString &path)
{
    // Each pass checks the file on disk anew. Only the Reloaded step leads to another pass; every
    // other step returns.
    for (;;) {
        SaveStep step = SaveStep::Write;
        // AsKnown leaves the step at Write, so an unchanged file is written without a question.
        switch (m_rolodex.CheckFileOnDisk(path)) {
        case FileOnDisk::AsKnown:
            break;
        case FileOnDisk::Changed:
            step = askAboutChangedFile(path);
            break;
        case FileOnDisk::Missing:
            step = askAboutMissingFile(path);
            break;
        }
        switch (step) {
        case SaveStep::Write:
            return write(path) ? path : QString();
        case SaveStep::WriteElsewhere: {
            const QString other = chooseOtherFile(path);
            // An empty name from the dialog, or a failed write, ends the save with nothing
            // written.
            if (other.isEmpty() || !write(other))
                return QString();
            // When the chosen path is the same file, the lock and the watch already fit it; any
            // other path becomes the open file.
            if (other != path)
                follow(other);
            return other;
        }
        case SaveStep::Reloaded:
            // The file may have changed again meanwhile: it is checked anew.
            continue;
        case SaveStep::Stop:
            return QString();
        }
    }
}

bool OpenFileGuard::write(const QString &path)
{
    FileOutcome outcome;
    {
        // The hourglass scope ends with this block, before the problems box appears.
        const platform::HourglassScope hourglass;
        outcome = m_rolodex.SaveFile(path);
    }
    showProblems(outcome);
    return outcome.succeeded();
}

ReloadPlan OpenFileGuard::readAgain(const QString &path) const
{
    const platform::HourglassScope hourglass;
    return m_rolodex.PlanReload(path);
}

// Reads the file again before asking, so the question can name the contacts changed on both sides.
// When that reading fails, reloading is not offered; only saving elsewhere, overwriting or
// cancelling remain.
OpenFileGuard::SaveStep OpenFileGuard::askAboutChangedFile(const QString &path)
{
    const ReloadPlan plan = readAgain(path);
    platform::ChoiceRequest request;
    request.title = SaveTitle;
    request.icon = platform::MessageIcon::Exclamation;
    if (!plan.failure.isEmpty()) {
        request.text = QStringLiteral("Another program has changed the file %1 since Corvana read it, and it cannot "
                                      "be read again: %2\n\n"
                                      "Save as another file: save your contacts under a new name.\n"
                                      "Overwrite: save your contacts over the file; the other program's changes "
                                      "are lost.")
                           .arg(path, plan.failure);
        request.choices = {SaveElsewhereChoice, OverwriteChoice, CancelChoice};
        // cancelChoice is the index of Cancel in choices, here 2. Any answer other than 0 or 1
        // stops the save.
        request.cancelChoice = 2;
        switch (platform::dialogs().choiceBox(request)) {
        case 0:
            return SaveStep::WriteElsewhere;
        case 1:
            return SaveStep::Write;
        default:
            return SaveStep::Stop;
        }
    }
    request.text = changedQuestion(path, plan.merge.changedOnBothSides);
    request.choices = {ReloadChoice, SaveElsewhereChoice, OverwriteChoice, CancelChoice};
    // Cancel is index 3 of the four choices. A reload is applied here, and save then loops back to
    // check the file again.
    request.cancelChoice = 3;
    switch (platform::dialogs().choiceBox(request)) {
    case 0:
        reload(plan);
        return SaveStep::Reloaded;
    case 1:
        return SaveStep::WriteElsewhere;
    case 2:
        return SaveStep::Write;
    default:
        return SaveStep::Stop;
    }
}

// A missing file offers writing it again at the same path, writing elsewhere, or stopping.
OpenFileGuard::SaveStep OpenFileGuard::askAboutMissingFile(const QString &path)
{
    platform::ChoiceRequest request;
    request.title = SaveTitle;
    request.icon = platform::MessageIcon::Exclamation;
    request.text = missingQuestion(path);
    request.choices = {SaveAgainChoice, SaveElsewhereChoice, CancelChoice};
    request.cancelChoice = 2;
    switch (platform::dialogs().choiceBox(request)) {
    case 0:
        return SaveStep::Write;
    case 1:
        return SaveStep::WriteElsewhere;
    default:
        return SaveStep::Stop;
    }
}

QString OpenFileGuard::chooseOtherFile(const QString &path)
{
    const QFileInfo current(path);
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Save Corvana file as");
    request.initialFolder = current.absolutePath();
    request.defaultExtension = QStringLiteral("crv");
    request.filter = QStringLiteral("Corvana (*.crv)|*.crv");
    // Proposes the current folder and a name derived from the current one: for contacts.crv the
    // dialog offers "contacts (mine).crv".
    request.initialName = current.completeBaseName() + QStringLiteral(" (mine).crv");
    return platform::dialogs().saveFileName(request);
}

void OpenFileGuard::reload(const ReloadPlan &plan)
{
    m_rolodex.ApplyReload(plan);
    // After the reload, the collection matches the disk again, so any declined version is
    // forgotten; listeners of reloaded refill the name list.
    m_declined = FileSnapshot();
    emit reloaded();
}

void OpenFileGuard::setReading(bool reading)
{
    m_reading = reading;
    // Ending the reading replays a touch noted meanwhile exactly once, so it is compared against
    // what was just read.
    if (!reading && m_touchedWhileReading) {
        m_touchedWhileReading = false;
        fileTouched();
    }
}

void OpenFileGuard::fileTouched()
{
    // A touch during reading is only noted; setReading(false) replays it.
    if (m_reading) {
        m_touchedWhileReading = true;
        return;
    }
    const QString path = m_watch->path();
    // The touch is dropped when nothing is watched, or while an earlier touch's question is still
    // open.
    if (path.isEmpty() || m_asking)
        return;
    switch (m_rolodex.CheckFileOnDisk(path, true)) {
    case FileOnDisk::AsKnown:
        return;
    // A missing file is only reported in the status line; the next save asks before creating it
    // again.
    case FileOnDisk::Missing:
        m_status.setStatusText(
            QStringLiteral("%1 was deleted or moved by another program. Saving asks before creating it again.")
                .arg(path));
        return;
    case FileOnDisk::Changed:
        break;
    }
    const QString changedText =
        QStringLiteral("%1 was changed by another program. Saving asks how to keep both versions.").arg(path);
    // With edits here, or a window in front, the user is told and the save
    // asks; a question now would interrupt.
    if (m_rolodex.HasUnsavedChanges() || m_panelEdited() || QApplication::activeModalWidget()) {
        m_status.setStatusText(changedText);
        return;
    }
    // The version the user already declined is not asked about again. Any further change makes the
    // file differ, and the question returns.
    if (m_declined.exists && compareWithDisk(m_declined, path) == FileOnDisk::AsKnown)
        return;
    // m_asking holds true for the rest of this call, modal boxes included, so touches arriving
    // meanwhile are dropped; it is restored at every exit.
    const QScopedValueRollback asking(m_asking, true);
    const platform::MessageAnswer answer = platform::dialogs().messageBox(
        reloadQuestion(path), ReloadTitle, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    if (answer != platform::MessageAnswer::Yes) {
        // Snapshots the file as it is now, so this version is not offered again.
        m_declined = FileSnapshot::of(path);
        m_status.setStatusText(changedText);
        return;
    }
    // The file is read only after the Yes. On failure the message is shown and the collection
    // stays as it was.
    const ReloadPlan plan = readAgain(path);
    if (!plan.failure.isEmpty()) {
        platform::showMessage(plan.failure + QStringLiteral("- Error with getting file ") + path,
                              QStringLiteral("Error"), platform::MessageIcon::Critical);
        return;
    }
    reload(plan);
    m_status.setStatusText(QStringLiteral("Reloaded %1 as another program changed it.").arg(path));
}

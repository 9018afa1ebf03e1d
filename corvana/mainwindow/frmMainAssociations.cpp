// The main window's associated files: adding, renaming and removing the
// associations of the contact on screen, and opening their files.
#include "corvana/associations/Associations.h"
#include "corvana/associations/CommandLine.h"
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "platform/Dialogs.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>

namespace {

// The input box shows its prompt a few lines down.
QString promptText(const char *question)
{
    return QString(6, QLatin1Char('\r')) + QString::fromLatin1(question);
}

} // namespace

void frmMain::AssociateProgram(qint16 index)
{
    const QString title = GetProgramTitle(index);
    const QString programPath = GetProgramPath(index);
    // An association belongs to the contact on screen, which is stored
    // under its name: without one it would be listed and never stored.
    if (clsRolodex::IsBlankName(field(FieldName)->text())) {
        platform::showMessage(QStringLiteral("To associate a file, show a contact or type a name first."),
                              QStringLiteral("Associate ") + title.toUpper(), platform::MessageIcon::Exclamation);
        return;
    }
    const QString file = platform::dialogs().openFileName(associationFileRequest(title));
    // A cancelled dialog may still hold its pattern.
    if (file.isEmpty() || file.contains(QLatin1Char('*')))
        return;
    if (!fitsInRecord(file)) {
        platform::showMessage(QStringLiteral("The file name \"%1\" holds a tab or a line break, which a rolodex "
                                             "cannot store. Rename the file and associate it again.")
                                  .arg(file),
                              QStringLiteral("Associate ") + title.toUpper(), platform::MessageIcon::Exclamation);
        return;
    }
    // The program's path comes from the settings, where it may have been
    // pasted or written by hand.
    if (!fitsInRecord(programPath)) {
        platform::showMessage(QStringLiteral("The path of the program %1 holds a tab or a line break, which a "
                                             "rolodex cannot store. Correct it in the Preferences and associate "
                                             "the file again.")
                                  .arg(title),
                              QStringLiteral("Associate ") + title.toUpper(), platform::MessageIcon::Exclamation);
        return;
    }
    const std::optional<QString> answer = platform::dialogs().inputBox(
        promptText("Enter a title for the association?"), QStringLiteral("Associate ") + title.toUpper(), QString());
    if (!answer || answer->isEmpty())
        return;
    m_panel->addAssociation(*answer, MakeCommandLine(programPath, file));
    UpdateRecord();
}

void frmMain::ChangeAssocTitle()
{
    const int selected = m_panel->selectedAssociation();
    const QString current = selected >= 0 ? lstProgram->item(selected)->text() : QString();
    const std::optional<QString> answer = platform::dialogs().inputBox(promptText("Enter a new title description?"),
                                                                       QStringLiteral("Rename Title"), current);
    if (!answer || answer->isEmpty())
        return;
    m_panel->setAssociations(renameAssociation(CurrentAssociations(), selected, *answer));
    UpdateRecord();
    DisplayAddress(field(FieldName)->text());
}

void frmMain::DeleteAssocTitle()
{
    if (platform::dialogs().messageBox(QStringLiteral("Are you sure?"), QStringLiteral("Delete Association"),
                                       platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    m_panel->setAssociations(removeAssociation(CurrentAssociations(), m_panel->selectedAssociation()));
    UpdateRecord();
    DisplayAddress(field(FieldName)->text());
}

void frmMain::lstProgram_DblClick()
{
    const QString name = field(FieldName)->text();
    const int selected = m_panel->selectedAssociation();
    if (name.isEmpty() || selected < 0)
        return;
    MouseHour();
    // The stored contact holds what was written back last.
    const QString commandLine = associationCommandLine(m_rolodex->GetAddress(name), selected);
    const StartResult result = startCommandLine(commandLine);
    if (!result.started) {
        MouseArrow();
        platform::showMessage(result.error, QStringLiteral("Error"), platform::MessageIcon::Critical);
        platform::showMessage(commandLine, QStringLiteral("Problem with this syntax"), platform::MessageIcon::Critical);
        return;
    }
    if (IsMinimizeSet())
        showMinimized();
    MouseArrow();
}

bool frmMain::lstProgram_KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    // The entry with the focus is the one meant, also when a Control+click
    // or Control+Space took its selection away.
    if (QListWidgetItem *current = lstProgram->currentItem())
        current->setSelected(true);
    lstProgram_DblClick();
    return true;
}

bool frmMain::lstProgram_MouseDown(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return false;
    // The right button only offers the menu; it does not choose an entry.
    if (!field(FieldName)->text().isEmpty())
        mnuAssocProg->popup(event->globalPosition().toPoint());
    return true;
}

bool frmMain::fmeProgram_MouseDown(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton || fmeProgram->childAt(event->position().toPoint()))
        return false;
    mnuProgramit->popup(event->globalPosition().toPoint());
    return true;
}

void frmMain::lstProgram_MouseMove()
{
    txtStat->setStatusText(QStringLiteral("Mouse Right Click to Add an Association..."));
}

void frmMain::fmeProgram_MouseMove(const QPoint &position)
{
    if (fmeProgram->childAt(position))
        return;
    txtStat->setStatusText(QStringLiteral("Mouse Right Click to see Association menu..."));
}

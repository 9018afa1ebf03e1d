// The main window's exchange with other address books: importing vCard and
// CSV files, exporting contacts, and merging duplicate contacts.
#include "corvana/controls/CorvanaControls.h"
#include "corvana/duplicateswindow/frmDuplicates.h"
#include "corvana/exportwindow/frmExport.h"
#include "corvana/importwindow/frmImport.h"
#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/frmMain.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "platform/Dialogs.h"
#include "platform/FocusRing.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

void frmMain::ImportContacts()
{
    std::optional<platform::FocusReturn> focusBack(std::in_place);
    // The contact on screen goes into the collection first, so that the
    // preview compares with it as it stands.
    writeBackShownContact();
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Import");
    request.initialFolder = QFileInfo(m_session.CurrentFile).absolutePath();
    request.filter = QStringLiteral("Contacts (*.vcf;*.vcard;*.csv)|*.vcf;*.vcard;*.csv|vCard files (*.vcf)|*.vcf|"
                                    "CSV files (*.csv)|*.csv|All files (*.*)|*.*");
    const QString path = platform::dialogs().openFileName(request);
    if (path.isEmpty())
        return;
    frmImport preview({path, m_rolodex.get()}, this);
    if (!preview.load() || preview.exec() != QDialog::Accepted)
        return;
    const ImportPlan plan = preview.plan();
    const bool made = frmImport::applyPlan(plan, *m_rolodex, this);
    focusBack.reset();
    // The new names are in the list, each as adding it by hand puts it.
    showChangedNames(QString());
    txtStat->setStatusText(made ? frmImport::summary(plan) : QStringLiteral("Import cancelled: nothing changed"));
}

void frmMain::ExportContacts()
{
    // What is exported is the collection as the screen shows it.
    writeBackShownContact();
    frmExport exportWindow({m_rolodex.get(), m_names, QFileInfo(m_session.CurrentFile).absolutePath()}, this);
    {
        // The focus goes back before the outcome is shown: a field taking
        // it says "Ready..." in the status bar.
        const platform::FocusReturn focusBack;
        if (exportWindow.exec() != QDialog::Accepted)
            return;
    }
    txtStat->setStatusText(QStringLiteral("%1 contacts exported to %2")
                               .arg(exportWindow.exportedCount())
                               .arg(QDir::toNativeSeparators(exportWindow.exportedPath())));
}

void frmMain::FindDuplicates()
{
    std::optional<platform::FocusReturn> focusBack(std::in_place);
    writeBackShownContact();
    QStringList labels;
    for (int field = FieldName; field <= FixedFieldCount; ++field)
        labels << m_panel->label(field)->caption();
    frmDuplicates duplicates({m_rolodex.get(), labels}, this);
    duplicates.exec();
    focusBack.reset();
    const QList<MergePlan> &merges = duplicates.merges();
    if (merges.isEmpty())
        return;
    int made = 0;
    for (const MergePlan &plan : merges) {
        const QString problem = applyMerge(plan, *m_rolodex);
        if (!problem.isEmpty()) {
            platform::showMessage(problem, QStringLiteral("Find Duplicates"), platform::MessageIcon::Exclamation);
            break;
        }
        ++made;
    }
    // The contact on screen may be one that was merged away.
    ClearFields();
    showChangedNames(QString());
    txtStat->setStatusText(made == 1 ? QStringLiteral("1 group of contacts merged")
                                     : QStringLiteral("%1 groups of contacts merged").arg(made));
}

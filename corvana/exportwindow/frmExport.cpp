/*
 * A modal dialog built from the control table proposes which contacts to export and a format, then
 * handles the export when Export is clicked. It asks for a save path, gathers the records (the
 * selected entries' or the whole collection's), writes them with writeContactFile, and keeps the
 * count and path before accepting. A failed write shows a box and leaves the dialog open, so
 * another path can be tried. Cancel only rejects, and m_count stays 0 and m_path stays empty.
 */
#include "corvana/exportwindow/frmExport.h"

#include "corvana/controls/CorvanaControls.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/NameList.h"
#include "corvana/records/clsCorvana.h"
#include "corvana/records/clsRolodex.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/MousePointer.h"

#include <QDir>
#include <QHash>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QString Title = QStringLiteral("Export");
} // namespace

frmExport::frmExport(ExportRequest request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_request(std::move(request))
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmExport"), Title, DesignWidth, DesignHeight);
    // The rows must be added before any control<...>() lookup below, because every lookup names a
    // row of controlTable().
    m_controls.addAll(controlTable());
    OptSelected = m_controls.control<QRadioButton>(QStringLiteral("OptSelected"));
    OptAll = m_controls.control<QRadioButton>(QStringLiteral("OptAll"));
    optVCard3 = m_controls.control<QRadioButton>(QStringLiteral("optVCard3"));
    optVCard4 = m_controls.control<QRadioButton>(QStringLiteral("optVCard4"));
    optCsv = m_controls.control<QRadioButton>(QStringLiteral("optCsv"));
    cmdExport = m_controls.control<QPushButton>(QStringLiteral("cmdExport"));

    // As the print window proposes: "Selected" when two or more names are
    // selected, else "All".
    int selected = 0;
    // Counting stops at two, since only "two or more" matters. A null name list leaves the count
    // at 0 and proposes "All". For example, the selected flags false, true, false, true give 2, so
    // "Selected" is checked.
    for (int j = 0; m_request.names && j < m_request.names->count() && selected < 2; ++j)
        selected += m_request.names->isSelected(j) ? 1 : 0;
    (selected >= 2 ? OptSelected : OptAll)->setChecked(true);
    // vCard 3.0 is what phones and web contact apps read best.
    optVCard3->setChecked(true);

    cmdExport->setDefault(true);
    connect(cmdExport, &QPushButton::clicked, this, &frmExport::cmdExport_Click);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    platform::CenterForm(this);
}

frmExport::~frmExport() = default;

// Whichever button is checked decides, and vCard 3.0 is the fallback when neither 4.0 nor CSV is.
ExportFormat frmExport::format() const
{
    if (optVCard4->isChecked())
        return ExportFormat::VCard4;
    if (optCsv->isChecked())
        return ExportFormat::Csv;
    return ExportFormat::VCard3;
}

// Both m_request.names and m_request.rolodex are dereferenced here, so a request without either
// must not reach this with "Selected" checked.
QStringList frmExport::selectedRecords() const
{
    const NameList &names = *m_request.names;
    const QStringList all = m_request.rolodex->AllRecords();
    // The contacts of each name, in collection order: the list shows
    // contacts of one name in that order too.
    QHash<QString, QList<qsizetype>> byName;
    // Deleted records are left out of the index, so they can never be exported.
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i) != DeletedRecord)
            byName[recordName(all.at(i)).toString()].append(i);
    }
    QStringList records;
    for (int j = 0; j < names.count(); ++j) {
        if (!names.isSelected(j))
            continue;
        const QString name = names.entry(j);
        // The entry's rank among equal names counts only the equal entries directly before it in
        // the list. For example, with entries "Ann", "Ann", "Bob" and Ann's contacts at collection
        // places 2 and 5, selecting entry 1 gives rank 1 and so place 5.
        int sameBefore = 0;
        while (sameBefore < j && names.entry(j - sameBefore - 1) == name)
            ++sameBefore;
        const QList<qsizetype> positions = byName.value(name);
        // An entry whose rank has no matching contact (more entries than contacts of that name) is
        // left out, not an error.
        if (sameBefore < positions.size())
            records << all.at(positions.at(sameBefore));
    }
    return records;
}

void frmExport::cmdExport_Click()
{
    const bool csv = format() == ExportFormat::Csv;
    platform::SaveFileRequest request;
    request.title = Title;
    request.initialFolder = m_request.initialFolder;
    request.defaultExtension = csv ? QStringLiteral("csv") : QStringLiteral("vcf");
    request.filter = csv ? QStringLiteral("CSV files (*.csv)|*.csv") : QStringLiteral("vCard files (*.vcf)|*.vcf");
    request.initialName = csv ? QStringLiteral("contacts.csv") : QStringLiteral("contacts.vcf");
    const QString path = platform::dialogs().saveFileName(request);
    // An empty path means the file dialog was cancelled, and the export dialog stays open.
    if (path.isEmpty())
        return;
    ExportOutcome outcome;
    {
        // The hourglass scope ends at the closing brace, so the pointer is restored before any
        // message box.
        const platform::HourglassScope hourglass;
        const QStringList records = OptSelected->isChecked() ? selectedRecords() : m_request.rolodex->AllRecords();
        outcome = writeContactFile(path, records, format());
    }
    // outcome.failure is only read when ok() is false, and it becomes the reason shown after the
    // native path.
    if (!outcome.ok()) {
        platform::showMessage(
            QStringLiteral("%1 was not written: %2").arg(QDir::toNativeSeparators(path), outcome.failure), Title,
            platform::MessageIcon::Critical);
        return;
    }
    // These are set before accept(), so the caller can read exportedCount() and exportedPath()
    // once exec() returns Accepted.
    m_count = outcome.count;
    m_path = path;
    accept();
}

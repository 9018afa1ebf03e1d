/*
 * Runs the duplicates window over a private copy of the collection's records. findGroups asks
 * findDuplicates for the groups and lists them. showGroup fills the grid with one column per
 * contact, ticked as proposeMerge suggests. valueTicked keeps one tick per field row, with
 * m_ticking guarding against the itemChanged signals the code raises itself. Merge turns the ticks
 * into a MergeChoice, has planMerge check and build the merge, applies the result to the copy,
 * keeps the plan in m_merges and finds the groups again.
 */
#include "corvana/duplicateswindow/frmDuplicates.h"

#include "corvana/associations/Associations.h"
#include "corvana/controls/CorvanaControls.h"
#include "corvana/exchange/ContactBuilder.h"
#include "corvana/records/FieldParsing.h"
#include "corvana/records/clsRolodex.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/MousePointer.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

const QString Title = QStringLiteral("Find Duplicates");
// Field rows are 0 to FixedFieldCount - 1, so the files row is the next index after the last field
// row.
const int FilesRow = FixedFieldCount; // the row after the fields

// For example SameName together with SameEmail gives "same name, same e-mail". No reason gives an
// empty string.
QString reasonsText(DuplicateReasons reasons)
{
    QStringList parts;
    if (reasons.testFlag(DuplicateReason::SameName))
        parts << QStringLiteral("same name");
    if (reasons.testFlag(DuplicateReason::SamePhone))
        parts << QStringLiteral("same telephone");
    if (reasons.testFlag(DuplicateReason::SameEmail))
        parts << QStringLiteral("same e-mail");
    return parts.join(QStringLiteral(", "));
}

} // namespace

// The window hints give a title bar with only a close button.
frmDuplicates::frmDuplicates(DuplicatesRequest request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_request(std::move(request))
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmDuplicates"), Title, DesignWidth, DesignHeight);
    m_controls.addAll(controlTable());
    lstGroups = m_controls.control<QListWidget>(QStringLiteral("lstGroups"));
    chkComment = m_controls.control<QCheckBox>(QStringLiteral("chkComment"));
    cmdMerge = m_controls.control<QPushButton>(QStringLiteral("cmdMerge"));

    // The group side by side is a grid, which the control kit has no kind
    // for.
    grdGroup = new QTableWidget(m_controls.control<QGroupBox>(QStringLiteral("fraGroup")));
    grdGroup->setObjectName(QStringLiteral("grdGroup"));
    grdGroup->setGeometry(platform::twipsRect(120, 270, 6600, 5070));
    // Cells are never edited; values change only through their tick boxes.
    grdGroup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGroup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGroup->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // What is not kept is not lost unless the user says so.
    chkComment->setChecked(true);
    // Enter merges the group on show.
    cmdMerge->setDefault(true);
    connect(cmdMerge, &QPushButton::clicked, this, &frmDuplicates::cmdMerge_Click);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdClose")), &QPushButton::clicked, this, &QDialog::accept);
    connect(lstGroups, &QListWidget::currentRowChanged, this, &frmDuplicates::showGroup);
    // itemChanged fires for every check-state change, including those showGroup and valueTicked
    // make. m_ticking lets valueTicked ignore these.
    connect(grdGroup, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem *item) { valueTicked(item->row(), item->column()); });

    // A field whose caption the user left empty goes by the design's.
    const QStringList designLabels = defaultFieldLabels();
    // resize pads the list with empty captions up to fourteen, or drops extra ones, so at(field)
    // below always finds a caption.
    m_request.fieldLabels.resize(FixedFieldCount);
    for (int field = 0; field < FixedFieldCount; ++field) {
        if (m_request.fieldLabels.at(field).trimmed().isEmpty())
            m_request.fieldLabels[field] = designLabels.at(field);
    }
    // Without a collection the copy is empty, so no groups are found and the window shows the
    // "none found" text.
    m_records = m_request.rolodex ? m_request.rolodex->AllRecords() : QStringList();
    findGroups();
    platform::CenterForm(this);
}

frmDuplicates::~frmDuplicates() = default;

void frmDuplicates::findGroups()
{
    {
        // The hourglass shows only while findDuplicates runs, then goes when this scope closes.
        const platform::HourglassScope hourglass;
        m_groups = findDuplicates(m_records);
    }
    // The blocker keeps clear, addItem and setCurrentRow from calling showGroup through
    // currentRowChanged. That is why showGroup(0) is called directly at the end.
    const QSignalBlocker quiet(lstGroups);
    lstGroups->clear();
    for (const DuplicateGroup &group : std::as_const(m_groups)) {
        QStringList names;
        for (qsizetype position : group.positions)
            names << recordName(m_records.at(position)).toString();
        lstGroups->addItem(
            QStringLiteral("%1 (%2)").arg(names.join(QStringLiteral(" / ")), reasonsText(group.reasons)));
    }
    cmdMerge->setEnabled(!m_groups.isEmpty());
    // With no groups the grid is emptied and the list shows one disabled line. cmdMerge is already
    // disabled above, so nothing can be merged.
    if (m_groups.isEmpty()) {
        grdGroup->clear();
        grdGroup->setRowCount(0);
        grdGroup->setColumnCount(0);
        lstGroups->addItem(QStringLiteral("No possible duplicates found."));
        lstGroups->setEnabled(false);
        return;
    }
    lstGroups->setCurrentRow(0);
    showGroup(0);
}

void frmDuplicates::showGroup(int group)
{
    // A cleared list reports row -1, and the list's placeholder line has no group, so both fall
    // out here.
    if (group < 0 || group >= m_groups.size())
        return;
    const QList<qsizetype> &positions = m_groups.at(group).positions;
    QStringList records;
    for (qsizetype position : positions)
        records << m_records.at(position);
    const MergeChoice proposed = proposeMerge(records);

    // The guard stays set while every cell is created and ticked, so the itemChanged signals this
    // raises change nothing.
    m_ticking = true;
    grdGroup->clear();
    grdGroup->setRowCount(FixedFieldCount + 1);
    grdGroup->setColumnCount(int(records.size()));
    QStringList rows = m_request.fieldLabels;
    rows << QStringLiteral("Associated files");
    grdGroup->setVerticalHeaderLabels(rows);
    for (int column = 0; column < records.size(); ++column) {
        const ContactFields contact = ContactFields::fromRecord(records.at(column));
        grdGroup->setHorizontalHeaderItem(column, new QTableWidgetItem(QStringLiteral("Contact %1").arg(column + 1)));
        for (int row = 0; row < FixedFieldCount; ++row) {
            auto *item = new QTableWidgetItem(contact.fields[size_t(row)]);
            // Value cells can be ticked and selected but not edited.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(proposed.keptFrom[size_t(row)] == column ? Qt::Checked : Qt::Unchecked);
            grdGroup->setItem(row, column, item);
        }
        QStringList titles;
        for (const Association &file : contact.files)
            titles << file.title;
        // Every associated file stays with the merged contact.
        auto *files = new QTableWidgetItem(titles.join(QStringLiteral(", ")));
        // The files row gets no tick box: every file is kept, so there is nothing to choose.
        files->setFlags(Qt::ItemIsEnabled);
        grdGroup->setItem(FilesRow, column, files);
    }
    m_ticking = false;
}

void frmDuplicates::valueTicked(int row, int column)
{
    // The files row has no tick box, so changes there are ignored.
    if (m_ticking || row >= FixedFieldCount)
        return;
    m_ticking = true;
    // One value per field: ticking one unticks the others, and the ticked
    // one cannot be unticked by itself.
    for (int other = 0; other < grdGroup->columnCount(); ++other)
        grdGroup->item(row, other)->setCheckState(other == column ? Qt::Checked : Qt::Unchecked);
    m_ticking = false;
}

// For each field row the ticked column becomes keptFrom. That column indexes the group's contacts,
// not the collection.
MergeChoice frmDuplicates::choice() const
{
    MergeChoice chosen;
    for (int row = 0; row < FixedFieldCount; ++row) {
        for (int column = 0; column < grdGroup->columnCount(); ++column) {
            if (grdGroup->item(row, column)->checkState() == Qt::Checked)
                chosen.keptFrom[size_t(row)] = column;
        }
    }
    chosen.commentOthers = chkComment->isChecked();
    return chosen;
}

void frmDuplicates::cmdMerge_Click()
{
    const int group = lstGroups->currentRow();
    if (group < 0 || group >= m_groups.size())
        return;
    // planMerge gets the positions in group order and the ticked columns. It checks the records
    // and the name and refuses the merge with a problem text.
    const MergePlan plan = planMerge(m_records, m_groups.at(group).positions, choice(), m_request.fieldLabels);
    if (!plan.ok()) {
        platform::showMessage(plan.problem, Title, platform::MessageIcon::Exclamation);
        return;
    }
    // The window's copy follows the merge as the collection will.
    m_records[plan.positions.first()] = plan.record;
    for (qsizetype i = 1; i < plan.positions.size(); ++i)
        m_records[plan.positions.at(i)] = DeletedRecord;
    m_merges.append(plan);
    // This call selects row 0 under its blocker. The setCurrentRow below is not blocked, so it
    // shows the group now at the merged one's index. For example, after merging the last of four
    // groups the third is shown.
    findGroups();
    if (!m_groups.isEmpty())
        lstGroups->setCurrentRow(qMin(group, int(m_groups.size()) - 1));
}

/*
 * The import preview dialog and the steps of an import. The constructor builds the controls, plus
 * a grid the table cannot describe. load() must run before the dialog is shown: it reads the file
 * as vCards or as a CSV table, shows the mapping and fills the preview from m_result. For a CSV
 * file, each change of a column's field rebuilds m_result from m_table and refreshes the preview.
 * After Accepted, plan() turns the contacts and the chosen policy into changes, and the static
 * applyPlan and summary work on that plan without a dialog.
 */
#include "corvana/importwindow/frmImport.h"

#include "corvana/controls/CorvanaControls.h"
#include "corvana/exchange/VCard.h"
#include "corvana/importwindow/ProgressWindow.h"
#include "corvana/records/clsCorvana.h"
#include "corvana/records/clsRolodex.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FixedDialog.h"
#include "platform/MousePointer.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("Import");
// With 450 changes, progress is reported before changes 0, 200 and 400.
constexpr int ApplyStep = 200; // changes made between two progress reports

// The fields a CSV column can go to, in the order the combo lists them.
struct TargetChoice {
    CsvTarget target;
    const char *caption;
};
// A combo index is a position in this array: the combos are filled in this order, choiceOf maps a
// target to its index and columnTargetChosen maps an index back to a target.
constexpr TargetChoice TargetChoices[] = {
    {CsvTarget::Ignore, "(left out)"},
    {CsvTarget::Name, "Name"},
    {CsvTarget::FirstName, "First name"},
    {CsvTarget::MiddleName, "Middle name"},
    {CsvTarget::LastName, "Last name"},
    {CsvTarget::Organisation, "Organisation"},
    {CsvTarget::Street, "Street (address)"},
    {CsvTarget::PostOfficeBox, "PO box (address)"},
    {CsvTarget::City, "City (address)"},
    {CsvTarget::Region, "Region (address)"},
    {CsvTarget::PostalCode, "Postal code (address)"},
    {CsvTarget::Country, "Country (address)"},
    {CsvTarget::FormattedAddress, "Whole address"},
    {CsvTarget::WorkPhone, "Telephone"},
    {CsvTarget::WorkFax, "Telefax"},
    {CsvTarget::HomePhone, "Home Phone"},
    {CsvTarget::Modem, "Modem"},
    {CsvTarget::TypedPhone, "Phone of the type column"},
    {CsvTarget::Type, "Type of a phone column"},
    {CsvTarget::Email, "E-mail"},
    {CsvTarget::Url, "URL"},
    {CsvTarget::Notes, "Notes (Comment)"},
    {CsvTarget::OtherPhone, "Other phone (to Comment)"},
    {CsvTarget::Comment, "To Comment, with its heading"},
};

// A target not in the array gives 0, which shows "(left out)".
int choiceOf(CsvTarget target)
{
    for (int i = 0; i < int(std::size(TargetChoices)); ++i) {
        if (TargetChoices[i].target == target)
            return i;
    }
    return 0;
}

bool isAddressPart(CsvTarget target)
{
    // Every target whose enum value lies from Street to Country counts as an address part, so this
    // depends on the enum's declaration order.
    return target >= CsvTarget::Street && target <= CsvTarget::Country;
}

// How a card's properties map, for the preview of a vCard file.
constexpr std::pair<const char *, const char *> CardMapping[] = {
    {"FN (else N as \"Last, First\", else ORG)", "Name"},
    {"ADR (the first address)", "Address line 1-4"},
    {"TEL work voice", "Telephone"},
    {"TEL work fax", "Telefax"},
    {"TEL home voice", "Home Phone"},
    {"TEL modem", "Modem"},
    {"EMAIL (the first two)", "E-mail 1, E-mail 2"},
    {"URL (the first two)", "URL 1, URL 2"},
    {"NOTE", "Comments"},
    {"everything else", "Comments, as \"Label: value\""},
};

} // namespace

frmImport::frmImport(ImportRequest request, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_request(std::move(request))
    , m_controls(this, corvanaControls())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmImport"), Title, DesignWidth, DesignHeight);
    m_controls.addAll(controlTable());
    lblCount = m_controls.control<QLabel>(QStringLiteral("lblCount"));
    lstComment = m_controls.control<QListWidget>(QStringLiteral("lstComment"));
    lstExisting = m_controls.control<QListWidget>(QStringLiteral("lstExisting"));
    lstProblems = m_controls.control<QListWidget>(QStringLiteral("lstProblems"));
    optSkip = m_controls.control<QRadioButton>(QStringLiteral("optSkip"));
    optAddSecond = m_controls.control<QRadioButton>(QStringLiteral("optAddSecond"));
    optFillEmpty = m_controls.control<QRadioButton>(QStringLiteral("optFillEmpty"));
    cmdImport = m_controls.control<QPushButton>(QStringLiteral("cmdImport"));
    m_controls.control<QLabel>(QStringLiteral("lblFile"))
        ->setText(QStringLiteral("File: ") + QDir::toNativeSeparators(m_request.path));

    // The mapping is a grid, which the control kit has no kind for.
    auto *frame = m_controls.control<QGroupBox>(QStringLiteral("fraMapping"));
    // The grid is a child of the mapping frame, placed with the same inset as the list boxes
    // inside their frames.
    grdMapping = new QTableWidget(frame);
    grdMapping->setObjectName(QStringLiteral("grdMapping"));
    grdMapping->setGeometry(platform::twipsRect(120, 270, 5160, 2910));
    grdMapping->verticalHeader()->hide();
    grdMapping->horizontalHeader()->setStretchLastSection(true);
    grdMapping->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Like adding a contact by hand, a name already there is skipped
    // unless the user says otherwise.
    optSkip->setChecked(true);
    cmdImport->setDefault(true);
    // Import only accepts, and the caller then asks plan() for the changes.
    connect(cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
            &QDialog::reject);
    platform::CenterForm(this);
}

frmImport::~frmImport() = default;

bool frmImport::load()
{
    QFile file(m_request.path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::showMessage(
            QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(m_request.path), file.errorString()),
            Title, platform::MessageIcon::Critical);
        return false;
    }
    // The whole file is read into memory before parsing starts.
    const QByteArray bytes = file.readAll();
    file.close();
    {
        const platform::HourglassScope hourglass;
        // Both readers get the same progress hook, so a long read of either kind can be cancelled.
        ProgressWindow progress(parentWidget(), Title, QStringLiteral("Reading the contacts..."));
        if (isVCardFile(m_request.path, bytes)) {
            m_result = readVCards(bytes, m_request.path, progress.hook());
        } else {
            m_table = readCsvTable(bytes, m_request.path, progress.hook());
            // A cancelled CSV read is not turned into contacts. m_result then keeps its earlier
            // contents, with only the cancelled flag copied.
            if (!m_table->cancelled)
                m_result = csvContacts(*m_table);
            m_result.cancelled = m_table->cancelled;
        }
    }
    if (m_result.cancelled)
        return false;
    // The first problem, when there is one, gives the reason, as it says more than "holds no
    // contacts".
    if (m_result.contacts.isEmpty()) {
        const QString why = m_result.problems.isEmpty()
                                ? QStringLiteral("%1 holds no contacts.").arg(QDir::toNativeSeparators(m_request.path))
                                : m_result.problems.constFirst().text();
        platform::showMessage(why, Title, platform::MessageIcon::Critical);
        return false;
    }
    // m_table is set only for a CSV file, so it picks the grid's layout.
    if (m_table)
        showMappingOfColumns();
    else
        showMappingOfCards();
    showPreview();
    // Problems are told only after the preview is filled. The box names the first problem and,
    // when there are several, their count.
    if (!m_result.problems.isEmpty()) {
        const QString first = m_result.problems.constFirst().text();
        platform::showMessage(m_result.problems.size() == 1
                                  ? QStringLiteral("This card or row could not be read and is left out:\n%1").arg(first)
                                  : QStringLiteral("%1 cards or rows could not be read and are left out; the "
                                                   "first:\n%2")
                                        .arg(m_result.problems.size())
                                        .arg(first),
                              Title, platform::MessageIcon::Exclamation);
    }
    return true;
}

void frmImport::showMappingOfCards()
{
    grdMapping->setColumnCount(2);
    grdMapping->setHorizontalHeaderLabels({QStringLiteral("Card property"), QStringLiteral("Field")});
    grdMapping->setRowCount(int(std::size(CardMapping)));
    for (int row = 0; row < int(std::size(CardMapping)); ++row) {
        grdMapping->setItem(row, 0, new QTableWidgetItem(QString::fromUtf8(CardMapping[row].first)));
        grdMapping->setItem(row, 1, new QTableWidgetItem(QString::fromUtf8(CardMapping[row].second)));
    }
    grdMapping->resizeColumnToContents(0);
}

void frmImport::showMappingOfColumns()
{
    const QList<CsvColumn> &columns = m_table->columns;
    grdMapping->setColumnCount(3);
    grdMapping->setHorizontalHeaderLabels(
        {QStringLiteral("Column"), QStringLiteral("Field"), QStringLiteral("First row")});
    grdMapping->setRowCount(int(columns.size()));
    for (int column = 0; column < int(columns.size()); ++column) {
        grdMapping->setItem(column, 0, new QTableWidgetItem(columns.at(column).header));
        // Each column gets its own combo, owned by the grid once set as a cell widget.
        auto *choice = new QComboBox(grdMapping);
        choice->setObjectName(QStringLiteral("cboField(%1)").arg(column));
        for (const TargetChoice &target : TargetChoices)
            choice->addItem(QString::fromUtf8(target.caption));
        choice->setCurrentIndex(choiceOf(columns.at(column).target));
        // The lambda captures the column's row, which columnTargetChosen uses to index
        // m_table->columns.
        connect(choice, &QComboBox::currentIndexChanged, this,
                [this, column](int index) { columnTargetChosen(column, index); });
        grdMapping->setCellWidget(column, 1, choice);
        // value() gives an empty list when the table has no rows and an empty string for a column
        // the first row lacks.
        const QStringList firstRow = m_table->rows.value(0);
        grdMapping->setItem(column, 2, new QTableWidgetItem(firstRow.value(column)));
    }
    grdMapping->resizeColumnsToContents();
}

void frmImport::columnTargetChosen(int column, int choice)
{
    // Only reached through a column's combo, so m_table is set.
    CsvColumn &chosen = m_table->columns[column];
    chosen.target = TargetChoices[choice].target;
    // The parts of an address chosen by hand belong to one address.
    if (isAddressPart(chosen.target) && chosen.group.isEmpty())
        chosen.group = QStringLiteral("Address");
    // The whole result, problems included, is rebuilt from the table, so the preview always
    // matches the current mapping.
    m_result = csvContacts(*m_table);
    showPreview();
}

QString frmImport::existingRecord(const QString &name) const
{
    // Without a rolodex every name counts as new.
    return m_request.rolodex ? m_request.rolodex->GetAddress(name) : QString();
}

void frmImport::showPreview()
{
    lblCount->setText(m_result.contacts.size() == 1
                          ? QStringLiteral("1 contact to import")
                          : QStringLiteral("%1 contacts to import").arg(m_result.contacts.size()));
    lstComment->clear();
    lstExisting->clear();
    for (const ImportedContact &imported : std::as_const(m_result.contacts)) {
        const QString &name = imported.contact[FieldName];
        // Only contacts that put something into Comment are listed there.
        if (imported.commentItems > 0)
            lstComment->addItem(name + QStringLiteral(": ") + imported.contact[FieldComment]);
        if (!existingRecord(name).isEmpty())
            lstExisting->addItem(name);
    }
    lstProblems->clear();
    for (const ExchangeProblem &problem : std::as_const(m_result.problems))
        lstProblems->addItem(problem.text());
    // Import stays disabled while no contact would be imported, which a CSV mapping can cause.
    cmdImport->setEnabled(!m_result.contacts.isEmpty());
}

ExistingNamePolicy frmImport::policy() const
{
    if (optAddSecond->isChecked())
        return ExistingNamePolicy::AddSecond;
    if (optFillEmpty->isChecked())
        return ExistingNamePolicy::FillEmptyFields;
    // With neither other option checked, names already present are skipped.
    return ExistingNamePolicy::Skip;
}

ImportPlan frmImport::plan() const
{
    // Existing names are looked up in the request's rolodex each time plan() is called, so the
    // plan reflects its current contents.
    return planImport(m_result.contacts, policy(), [this](const QString &name) { return existingRecord(name); });
}

bool frmImport::applyPlan(const ImportPlan &plan, clsRolodex &rolodex, QWidget *parent)
{
    // What each change did, so that a cancel can take it back: the place
    // of an added contact, the record a filled-in contact had.
    struct Undo {
        qsizetype added = -1;
        QString name;
        QString before;
    };
    QList<Undo> done;
    done.reserve(plan.changes.size());
    const platform::HourglassScope hourglass;
    ProgressWindow progress(parent, Title, QStringLiteral("Adding the contacts..."));
    const qsizetype total = plan.changes.size();
    for (qsizetype i = 0; i < total; ++i) {
        // Checking before change i means a cancel stops with exactly the first i changes made, and
        // done records all of them.
        if (i % ApplyStep == 0 && !progress.report(i, total))
            break;
        const ImportChange &change = plan.changes.at(i);
        if (change.kind == ImportChange::Kind::Add) {
            // The record count before the add is kept as the place to delete the contact from on a
            // cancel.
            done.append({rolodex.TotalRecords(), QString(), QString()});
            rolodex.AddNewAddress(change.record);
        } else {
            // The record as it was before the update is kept, so a cancel can put it back.
            done.append({-1, change.name, rolodex.GetAddress(change.name)});
            rolodex.UpdateAddress(change.name, change.record);
        }
    }
    // Finishing every change without a report returning false counts as done, even though no
    // report is sent for the final total.
    if (!progress.cancelled())
        return true;
    // Undoing in reverse deletes later places first, so earlier kept places stay valid. A name
    // updated twice also ends with its first earlier record.
    for (qsizetype i = done.size() - 1; i >= 0; --i) {
        const Undo &undo = done.at(i);
        if (undo.added >= 0)
            rolodex.DeleteAddressAt(undo.added);
        else
            rolodex.UpdateAddress(undo.name, undo.before);
    }
    return false;
}

QString frmImport::summary(const ImportPlan &plan)
{
    // Each number is the plan's own count, in the order of the sentence.
    return QStringLiteral("%1 contacts added, %2 skipped, %3 filled in, %4 values appended to Comment")
        .arg(plan.added)
        .arg(plan.skipped)
        .arg(plan.filled)
        .arg(plan.commentItems);
}

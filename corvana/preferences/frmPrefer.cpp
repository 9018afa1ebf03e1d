#include "corvana/preferences/frmPrefer.h"

#include "corvana/session/ProblemBoxes.h"
#include "corvana/settings/ModemSettings.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/FixedDialog.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace {

const QColor FormBackground(192, 192, 192);

constexpr int SmallestFontSize = 8;
constexpr int LargestFontSize = 14;
constexpr int ModemPortCount = 9;

// What an entry of lstComm stands for.
constexpr int DeviceRole = Qt::UserRole;           // the device it dials through, as shown
constexpr int DesktopEntryRole = Qt::UserRole + 1; // true for the telephone application

const QString DesktopEntryText = QStringLiteral("Telephone application");

// The size in points that the text `caption` gives the sample; a text that
// is no size keeps the design's smallest one.
double sampleFontSize(const QString &caption)
{
    bool isNumber = false;
    const double size = caption.trimmed().toDouble(&isNumber);
    return isNumber && size > 0 ? size : SmallestFontSize;
}

// Shows each port's device right-aligned beside its entry, so the text of
// the entry stays the port's name alone.
class PortDeviceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString device = index.data(DeviceRole).toString();
        if (device.isEmpty())
            return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        const QRect area = option.rect.adjusted(0, 0, -6, 0);
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(device, Qt::ElideMiddle, area.width() / 2));
        painter->restore();
    }
};

// lstPrograms as the settings store fills it.
class ProgramListBox : public ProgramList {
public:
    explicit ProgramListBox(QListWidget *list)
        : m_list(list)
    {
    }
    void clear() override { m_list->clear(); }
    void addItem(const QString &title) override { m_list->addItem(title); }
    int count() const override { return m_list->count(); }
    void setCurrentRow(int row) override { m_list->setCurrentRow(row); }

private:
    QListWidget *m_list;
};

// The entry the user chose in `list`, or none.
QListWidgetItem *chosenItem(const QListWidget *list)
{
    QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

} // namespace

frmPrefer::frmPrefer(ProgramSettings &settings, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_settings(settings)
    , m_settingsAtOpening(settings)
    , m_controls(this, controlFactory())
{
    platform::setUpFixedDialog(this, QStringLiteral("frmPrefer"), QStringLiteral("Preferences"), DesignWidth,
                               DesignHeight);
    QFont designFont(QStringLiteral("Arial"));
    designFont.setPointSizeF(8.25);
    setFont(designFont);
    QPalette background = palette();
    background.setColor(QPalette::Window, FormBackground);
    setPalette(background);
    setAutoFillBackground(true);

    m_controls.addAll(controlTable());
    ssTab = m_controls.control<QTabWidget>(QStringLiteral("ssTab"));
    lstFont = m_controls.control<QListWidget>(QStringLiteral("lstFont"));
    lblFont = m_controls.control<QLabel>(QStringLiteral("lblFont"));
    lblFontSize = m_controls.control<QLabel>(QStringLiteral("lblFontSize"));
    Slider1 = m_controls.control<QSlider>(QStringLiteral("Slider1"));
    lstPrograms = m_controls.control<QListWidget>(QStringLiteral("lstPrograms"));
    txtTitle = m_controls.control<QLineEdit>(QStringLiteral("txtTitle"));
    txtLocation = m_controls.control<QLineEdit>(QStringLiteral("txtLocation"));
    chkMinimize = m_controls.control<QCheckBox>(QStringLiteral("chkMinimize"));
    lstComm = m_controls.control<QListWidget>(QStringLiteral("lstComm"));
    placePagesBelowTabs();
    orderProgramsTab();

    QFont sizeFont(QStringLiteral("Arial"));
    sizeFont.setPointSizeF(9.75);
    lblFontSize->setFont(sizeFont);
    lblFontSize->setAlignment(Qt::AlignCenter);
    Slider1->setRange(SmallestFontSize, LargestFontSize);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(1);
    lstComm->setItemDelegate(new PortDeviceDelegate(lstComm));

    // No button is the default: Enter in a box presses nothing.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    auto *close = m_controls.control<QPushButton>(QStringLiteral("cmdOK"));
    connect(close, &QPushButton::clicked, this, &frmPrefer::cmdOK_Click);
    // A click on an entry works like a move onto it, also on the entry
    // that is already current.
    connect(lstFont, &QListWidget::currentRowChanged, this, &frmPrefer::ChangeFont);
    connect(lstFont, &QListWidget::itemClicked, this, &frmPrefer::ChangeFont);
    connect(lstPrograms, &QListWidget::currentRowChanged, this, &frmPrefer::lstPrograms_Click);
    connect(lstPrograms, &QListWidget::itemClicked, this, &frmPrefer::lstPrograms_Click);
    connect(Slider1, &QSlider::valueChanged, this, &frmPrefer::Slider1_Scroll);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdLocate")), &QPushButton::clicked, this,
            &frmPrefer::cmdLocate_Click);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdAdd")), &QPushButton::clicked, this,
            &frmPrefer::cmdAdd_Click);
    connect(m_controls.control<QPushButton>(QStringLiteral("cmdUpdate")), &QPushButton::clicked, this,
            &frmPrefer::cmdUpdate_Click);
    ssTab->tabBar()->installEventFilter(this);
    txtLocation->installEventFilter(this);

    ssTab->setCurrentIndex(OpeningTab);
    Form_Load();
}

frmPrefer::~frmPrefer() = default;

void frmPrefer::placePagesBelowTabs()
{
    // The table places the controls of a tab from the tab control's corner,
    // but a page begins below the tab strip: each control moves up by the
    // strip's height.
    const int stripHeight = ssTab->tabBar()->sizeHint().height();
    for (int page = 0; page < ssTab->count(); ++page) {
        for (QObject *child : ssTab->widget(page)->children()) {
            if (auto *control = qobject_cast<QWidget *>(child))
                control->move(control->x(), control->y() - stripHeight);
        }
    }
}

void frmPrefer::orderProgramsTab()
{
    // Tab goes down the boxes as they are filled in, a program's title and
    // then its path (with Locate beside it), and on to the buttons that
    // store them.
    QWidget *order[] = {lstPrograms,
                        txtTitle,
                        txtLocation,
                        m_controls.control(QStringLiteral("cmdLocate")),
                        m_controls.control(QStringLiteral("cmdAdd")),
                        m_controls.control(QStringLiteral("cmdUpdate")),
                        chkMinimize};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QLineEdit *frmPrefer::txtField(int n) const
{
    return m_controls.control<QLineEdit>(QStringLiteral("txtField(%1)").arg(n));
}

// ---------------------------------------------------------------------------
// Loading

void frmPrefer::Form_Load()
{
    platform::CenterForm(this);
    FillProgramList();
    FillFontListBox();
    FillFieldsDesc();
    chkMinimize->setChecked(IsMinimizeSet());
    setFontSizeCaption(m_settings.DefaultSize);
    // A stored size beyond the slider's range puts the slider at its end but
    // keeps the stored size until the user moves the slider.
    const QSignalBlocker quiet(Slider1);
    Slider1->setValue(qRound(sampleFontSize(m_settings.DefaultSize)));
    FillCommPortList();
    // The sample shows the default font at the default size from the start,
    // also when the font is not installed or the size is the design's.
    ChangeFont();
}

void frmPrefer::FillProgramList()
{
    ProgramListBox list(lstPrograms);
    ::FillProgramList(list);
}

void frmPrefer::FillFontListBox()
{
    lstFont->clear();
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        // Fonts the system keeps for itself are no choice for the user.
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    }
    std::sort(families.begin(), families.end(), [](const QString &a, const QString &b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    lstFont->addItems(families);
    SelectActiveFont();
}

void frmPrefer::SelectActiveFont()
{
    const QList<QListWidgetItem *> found = lstFont->findItems(m_settings.DefaultFont, Qt::MatchExactly);
    if (!found.isEmpty())
        lstFont->setCurrentItem(found.constFirst());
}

void frmPrefer::ChangeFont()
{
    // Without a chosen entry (the default font is not installed) the
    // default font keeps its name, and the sample shows the font the system
    // puts in its place.
    if (QListWidgetItem *chosen = chosenItem(lstFont))
        m_settings.DefaultFont = chosen->text();
    QFont sample(m_settings.DefaultFont);
    sample.setItalic(false);
    sample.setBold(false);
    sample.setPointSizeF(sampleFontSize(lblFontSize->text()));
    lblFont->setFont(sample);
    const QString shown = QFontInfo(sample).family();
    lblFont->setToolTip(shown.compare(m_settings.DefaultFont, Qt::CaseInsensitive) == 0
                            ? QString()
                            : QStringLiteral("%1 is not installed; the sample shows %2, which this system uses "
                                             "in its place.")
                                  .arg(m_settings.DefaultFont, shown));
}

void frmPrefer::FillFieldsDesc()
{
    for (int n = 1; n <= FieldCount; ++n)
        txtField(n)->setText(ReadIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(n)));
}

void frmPrefer::SaveFieldsDesc(SettingsProblems &problems)
{
    for (int n = 1; n <= FieldCount; ++n)
        WriteIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(n), txtField(n)->text(), problems);
}

void frmPrefer::FillCommPortList()
{
    lstComm->clear();
    for (int port = 1; port <= ModemPortCount; ++port) {
        auto *entry = new QListWidgetItem(QStringLiteral("COM ") + QString::number(port), lstComm);
        const QString device = ModemDevice(port);
        entry->setData(DeviceRole, device);
        entry->setToolTip(QStringLiteral("Dials through %1").arg(device));
    }
    auto *desktop = new QListWidgetItem(DesktopEntryText, lstComm);
    desktop->setData(DeviceRole, QStringLiteral("tel: link"));
    desktop->setData(DesktopEntryRole, true);
    desktop->setToolTip(QStringLiteral("Hands the number to the desktop's telephone application"));

    // Only a stored port of one digit from 1 to 9 names an entry; any other
    // value selects none.
    int row = -1;
    const QString port = m_settings.ModemPort;
    if (DialsThroughDesktop())
        row = lstComm->row(desktop);
    else if (port.size() == 1 && port.at(0) >= QLatin1Char('1') && port.at(0) <= QLatin1Char('9'))
        row = port.at(0).digitValue() - 1;
    lstComm->setCurrentRow(row);
    if (row < 0)
        lstComm->clearSelection();
}

// ---------------------------------------------------------------------------
// Events

void frmPrefer::setFontSizeCaption(const QString &caption)
{
    if (lblFontSize->text() == caption)
        return;
    lblFontSize->setText(caption);
    ChangeFont();
}

void frmPrefer::Slider1_Scroll(int value)
{
    setFontSizeCaption(QString::number(value));
}

void frmPrefer::lstPrograms_Click()
{
    const int index = lstPrograms->currentRow();
    if (index < 0)
        return;
    txtTitle->setText(GetProgramTitle(qint16(index)));
    txtLocation->setText(GetProgramPath(qint16(index)));
}

platform::OpenFileRequest frmPrefer::locateRequest(const QString &currentPath)
{
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Locate programs");
    const QFileInfo current(currentPath);
    if (!currentPath.isEmpty() && current.absoluteDir().exists())
        request.initialFolder = current.absolutePath();
#ifdef Q_OS_WIN
    request.filter = QStringLiteral("Programs (*.exe) | *.exe");
    request.defaultExtension = QStringLiteral("exe");
    request.initialName = QStringLiteral("*.exe");
#else
    // Programs here carry no extension: the dialog lists the files that can
    // be run instead.
    request.filter = QStringLiteral("Programs|*");
    request.programsOnly = true;
#endif
    return request;
}

void frmPrefer::cmdLocate_Click()
{
    const QString name = platform::dialogs().openFileName(locateRequest(txtLocation->text()));
    if (!name.isEmpty() && !name.contains(QLatin1Char('*')))
        txtLocation->setText(name);
}

void frmPrefer::cmdAdd_Click()
{
    // The next free number as the file has it now: another Corvana may
    // have added a program since the list was filled, and that one stays.
    const qint16 n = qint16(RegisteredProgramTitles().size());
    saveProgram(n);
    FillProgramList();
    txtTitle->clear();
    txtLocation->clear();
}

void frmPrefer::cmdUpdate_Click()
{
    if (!chosenItem(lstPrograms))
        return;
    saveProgram(lstPrograms->currentRow());
    FillProgramList();
}

void frmPrefer::saveProgram(int n)
{
    SettingsProblems problems;
    WriteIniString(QStringLiteral("Programs"), QString::number(n) + QStringLiteral("_Prog"), txtTitle->text(),
                   problems);
    WriteIniString(QStringLiteral("Programs"), QString::number(n) + QStringLiteral("_Path"), txtLocation->text(),
                   problems);
    showProblems(problems);
}

void frmPrefer::cmdOK_Click()
{
    ProgramSettings &settings = m_settings;
    SettingsProblems problems;
    QListWidgetItem *port = chosenItem(lstComm);
    const bool throughDesktop = port && port->data(DesktopEntryRole).toBool();
    // The telephone application leaves the modem's port as it was, so the
    // modem is still set up when the user goes back to it.
    if (!throughDesktop) {
        settings.ModemPort = port ? port->text().right(1) : QString();
        WriteIniString(QStringLiteral("Modem"), QStringLiteral("Port"), settings.ModemPort, problems);
    }
    if (throughDesktop != DialsThroughDesktop())
        SaveDialsThroughDesktop(throughDesktop, problems);
    settings.DefaultSize = lblFontSize->text();
    SaveMinimize(chkMinimize->isChecked(), problems);
    SaveFieldsDesc(problems);
    SaveFontSettings(settings, problems);
    showProblems(problems);
    accept();
}

bool frmPrefer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ssTab->tabBar() && event->type() == QEvent::FocusIn)
        SelectActiveFont();
    // Enter in the path box looks for the program, starting at the path
    // typed so far; nothing is stored until Add or Update.
    if (watched == txtLocation && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & ~Qt::KeypadModifier)) {
            cmdLocate_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrefer::reject()
{
    m_settings = m_settingsAtOpening;
    QDialog::reject();
}

void frmPrefer::keyPressEvent(QKeyEvent *event)
{
    // Close is also the cancel button: Esc saves and closes like it. Only
    // the close box leaves without saving (QDialog::reject).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

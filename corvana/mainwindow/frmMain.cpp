#include "corvana/mainwindow/frmMain.h"

#include "corvana/clone/frmClone.h"
#include "corvana/controls/CorvanaControls.h"
#include "corvana/dial/Autodial.h"
#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/OpenFileGuard.h"
#include "corvana/mainwindow/frmAction.h"
#include "corvana/mainwindow/frmSearch.h"
#include "corvana/preferences/frmPrefer.h"
#include "corvana/print/ScreenFormat.h"
#include "corvana/print/Tabular.h"
#include "corvana/printwindow/frmPrint.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/NameSearch.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/session/CorvanaSession.h"
#include "corvana/session/ProblemBoxes.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/FocusRing.h"
#include "platform/HelpWindow.h"
#include "platform/KeyboardMenu.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"
#include "platform/TrimSpaces.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolBar>
#include <utility>

namespace {

const QString DesignCaption = QStringLiteral("Corvana Version 2.0");
const QString ReadyText = QStringLiteral("Ready...");
const QString NotSavedText = QStringLiteral("The file was not saved.");
const QString TypeInText = QStringLiteral("Type in your information, pressing F2 will add it to the Rolodex");

constexpr int ToolbarHeight = 630;
constexpr int StatusBarHeight = 285;

const QColor FormBackground(192, 192, 192);
const QColor FrameCaptionColour(0, 0, 128);

double defaultFontSize(const ProgramSettings &settings)
{
    // A size that is not a number keeps the design size rather than
    // making the text unreadable.
    bool ok = false;
    const double size = settings.DefaultSize.toDouble(&ok);
    return ok && size > 0 ? size : 8.0;
}

// A printer drawn in a few strokes, for desktops whose icon theme has none.
QIcon drawnPrinterIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 2.5, 10, 7)); // paper in
    painter.setBrush(QColor(120, 120, 130));
    painter.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2); // body
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 14, 10, 7.5)); // paper out
    painter.drawLine(QPointF(9, 17), QPointF(15, 17));
    painter.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
    return QIcon(pixmap);
}

// The controls whose font and enabled state follow the state of the window:
// the contact panel, the frames and the lists.
bool followsFileState(QWidget *control)
{
    return qobject_cast<FieldBox *>(control) || qobject_cast<AutoSizeLabel *>(control)
           || qobject_cast<QGroupBox *>(control) || qobject_cast<QAbstractItemView *>(control);
}

} // namespace

frmMain::frmMain(CorvanaSession &session, const QString &commandLine, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_commandLine(commandLine)
    , m_client(new QWidget(this))
    , m_controls(m_client, corvanaControls())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(DesignCaption);

    m_client->setObjectName(QStringLiteral("frmMainClient"));
    QPalette background = m_client->palette();
    background.setColor(QPalette::Window, FormBackground);
    // Without an open file the captions and frame titles stay readable.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        background.setColor(QPalette::Disabled, role, DisabledTextColour);
    m_client->setPalette(background);
    m_client->setAutoFillBackground(true);
    QFont designFont(QStringLiteral("Arial"));
    designFont.setPointSizeF(8.25);
    m_client->setFont(designFont);
    setCentralWidget(m_client);

    m_controls.addAll(controlTable());
    fmeCompany = m_controls.control<QGroupBox>(QStringLiteral("fmeCompany"));
    lstName = m_controls.control<QListView>(QStringLiteral("lstName"));
    lstProgram = m_controls.control<QListWidget>(QStringLiteral("lstProgram"));
    fmeProgram = m_controls.control<QGroupBox>(QStringLiteral("fmeProgram"));
    cmdTAB = m_controls.control<QPushButton>(QStringLiteral("cmdTAB"));
    Toolbar1 = m_controls.control<QToolBar>(QStringLiteral("Toolbar1"));
    txtStat = m_controls.control<StatusPanel>(QStringLiteral("txtStat"));

    m_panel = new ContactPanel(m_controls, this);
    setTabOrder(m_panel->field(FixedFieldCount), lstName);
    setTabOrder(lstName, lstProgram);

    for (const char *name : {"fmeCompany", "fmeRolodex", "fmeProgram"}) {
        auto *frame = m_controls.control<QGroupBox>(QString::fromLatin1(name));
        QPalette caption = frame->palette();
        // Enabled only: a disabled frame shows its title in the window's
        // darker disabled grey.
        caption.setColor(QPalette::Active, QPalette::WindowText, FrameCaptionColour);
        caption.setColor(QPalette::Inactive, QPalette::WindowText, FrameCaptionColour);
        frame->setPalette(caption);
    }

    // The "As Tab" button lies behind the Name box: it exists to turn Enter
    // into a move to the next field, not to be clicked.
    cmdTAB->setFocusPolicy(Qt::NoFocus);
    cmdTAB->setDefault(true);
    cmdTAB->lower();

    m_names = new NameListModel(this);
    lstName->setModel(m_names);
    QItemSelectionModel *ownSelection = lstName->selectionModel();
    lstName->setSelectionModel(m_names->selectionModel());
    delete ownSelection;
    lstName->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstName->setUniformItemSizes(true);
    lstName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstName->setMouseTracking(true);
    lstName->viewport()->setMouseTracking(true);
    fmeCompany->setMouseTracking(true);
    lstProgram->setMouseTracking(true);
    lstProgram->viewport()->setMouseTracking(true);
    fmeProgram->setMouseTracking(true);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    buildMenus();
    buildToolbar();
    connectControls();
    platform::keepFocusVisible();

    resize(platform::twipsToPixels(DesignWidth),
           platform::twipsToPixels(DesignHeight) + menuBar()->sizeHint().height());
    dockBars();
}

frmMain::~frmMain() = default;

QStringList frmMain::designFieldCaptions()
{
    QStringList captions;
    for (const ContactPanel::Field &field : ContactPanel::fieldTable()) {
        for (const platform::ControlRow &row : controlTable())
            if (qstrcmp(row.name, field.label) == 0)
                captions << row.captionText();
    }
    return captions;
}

void frmMain::buildMenus()
{
    for (const MenuRow &row : menuTable()) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromUtf8(row.caption);
        QAction *entry = nullptr;
        if (!row.menu) {
            QMenu *menu = new platform::KeyboardMenu(caption, menuBar());
            menuBar()->addMenu(menu);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            entry = menu->menuAction();
        } else {
            QMenu *menu = m_menus.value(QString::fromLatin1(row.menu));
            Q_ASSERT_X(menu, row.name, "its menu comes first in the table");
            entry = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
            if (row.shortcut)
                entry->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut), QKeySequence::PortableText));
            if (row.handler)
                connect(entry, &QAction::triggered, this, row.handler);
        }
        entry->setObjectName(name);
        m_menuItems.insert(name, entry);
        m_menuEntries << entry;
    }
    mnuAssocProg = m_menus.value(QStringLiteral("mnuAssocProg"));
    mnuProgramit = m_menus.value(QStringLiteral("mnuProgramit"));
    mnuAutodial = m_menus.value(QStringLiteral("mnuAutodial"));
    mnuProgram = new ProgramMenuArray(mnuAssocProg, QStringLiteral("Choose program to Associate"));
    m_menuEntries.insert(m_menuEntries.indexOf(mnuAssocProg->menuAction()) + 1, mnuProgram->element(0));
    connect(mnuProgram, &ProgramMenuArray::elementTriggered, this,
            [this](int index) { AssociateProgram(qint16(index)); });

    // Associate joins the bar with the first layout pass; Program and
    // Autodial are pop-up menus only. They leave the bar altogether: hidden
    // there, they would still take their letters, and Alt+A would open
    // Associate only every other time, the hidden Autodial in between.
    menuBar()->removeAction(mnuProgramit->menuAction());
    menuBar()->removeAction(mnuAutodial->menuAction());
    mnuAssocProg->menuAction()->setVisible(false);
    mnuProgramit->menuAction()->setVisible(false);
    mnuAutodial->menuAction()->setVisible(false);
}

QAction *frmMain::menuItem(const char *name) const
{
    QAction *item = m_menuItems.value(QString::fromLatin1(name));
    if (!item)
        qFatal("frmMain has no menu entry \"%s\"", name);
    return item;
}

void frmMain::buildToolbar()
{
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(20, 20));
    int position = 1;
    for (const ToolbarButton &button : toolbarTable()) {
        QIcon icon = QIcon::fromTheme(QString::fromLatin1(button.themeIcon));
        if (icon.isNull())
            icon = button.fallback == QStyle::SP_CustomBase ? drawnPrinterIcon()
                                                            : style()->standardIcon(button.fallback);
        QAction *action = Toolbar1->addAction(icon, QString::fromLatin1(button.caption));
        action->setObjectName(QStringLiteral("Toolbar1.Buttons(%1)").arg(position));
        action->setToolTip(QString::fromLatin1(button.caption));
        if (QWidget *widget = Toolbar1->widgetForAction(action)) {
            widget->setObjectName(action->objectName());
            widget->setFocusPolicy(Qt::NoFocus);
        }
        ++position;
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction *action) { Toolbar1_ButtonClick(int(Toolbar1->actions().indexOf(action)) + 1); });
}

void frmMain::connectControls()
{
    connect(cmdTAB, &QPushButton::clicked, this, &frmMain::cmdTAB_Click);
    connect(lstName, &QListView::clicked, this, &frmMain::lstName_Click);
    // The user's own choice of an entry shows its contact; the program's
    // changes of the list do not.
    connect(m_names, &NameListModel::currentChosen, this, &frmMain::lstName_Click);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    for (QWidget *control : m_controls.controls())
        control->installEventFilter(this);
    lstName->viewport()->installEventFilter(this);
    lstProgram->viewport()->installEventFilter(this);
    m_client->installEventFilter(this);
    connectAutodial();
}

void frmMain::connectAutodial()
{
    // The Telephone box itself keeps the usual edit menu; its number is
    // offered through its caption.
    static const struct {
        const char *control;
        const char *offered;
    } offers[] = {
        {"lblTelephone", "txtTelephone"},
        {"lblTelefax", "txtTelefax"},
        {"txtTelefax", "txtTelefax"},
        {"lblHomeTelephone", "txtHomeTelephone"},
        {"txtHomeTelephone", "txtHomeTelephone"},
        {"lblModem", "txtModem"},
        {"txtModem", "txtModem"},
    };
    FieldBox *telephone = field(FieldTelephone);
    telephone->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(telephone, &QWidget::customContextMenuRequested, this,
            [this, telephone](const QPoint &position) { showTelephoneMenu(telephone->mapToGlobal(position)); });
    for (const auto &offer : offers) {
        QWidget *control = m_controls.control(QString::fromLatin1(offer.control));
        auto *offered = m_controls.control<FieldBox>(QString::fromLatin1(offer.offered));
        m_dialOffers.insert(control, offered);
        if (control == offered)
            control->setContextMenuPolicy(Qt::PreventContextMenu);
        else {
            m_focusLabels.insert(control, offered);
            control->setMouseTracking(true);
        }
    }
}

// ---------------------------------------------------------------------------
// Start-up and lifecycle

void frmMain::Start()
{
    ReadIniFile();
    InitResize();
}

void frmMain::ReadIniFile()
{
    m_session.Settings = ReadIniSettings();
}

void frmMain::Initialize()
{
    CorvanaSession &state = m_session;
    platform::CenterForm(this);
    ClearAll();
    EnableApplicationCommands();
    show();
    if (!m_commandLine.isEmpty()) {
        state.CurrentFile = m_commandLine;
        createRolodex();
        EnableSystemCommands();
        Timer1->start();
        state.LauncherAction = ActionOpenCurrentFile;
        return;
    }
    frmAction launcher(this);
    launcher.exec();
    takeLauncherChoice(launcher);
    createRolodex();
    EnableSystemCommands();
    if (launcher.programEnded())
        EndProgram();
    else
        Timer1->start();
}

void frmMain::takeLauncherChoice(const frmAction &launcher)
{
    if (launcher.currentFile())
        m_session.CurrentFile = *launcher.currentFile();
    if (!launcher.programEnded())
        m_session.LauncherAction = launcher.chosenAction();
}

void frmMain::createRolodex()
{
    m_fileGuard.reset();
    m_rolodex = std::make_unique<clsRolodex>(*txtStat, *m_names);
    m_fileGuard = std::make_unique<OpenFileGuard>(*m_rolodex, *txtStat, [this] { return RecordChanged(); });
    connect(m_fileGuard.get(), &OpenFileGuard::reloaded, this, &frmMain::showReloadedContacts);
}

void frmMain::EndProgram()
{
    close();
}

void frmMain::Timer1_Timer()
{
    Timer1->stop();
    switch (m_session.LauncherAction) {
    case ActionNewFile:
        NewFile();
        break;
    case ActionOpenFile:
        OpenFile();
        break;
    case ActionCloneFile:
        ShowCloneWindow();
        break;
    case ActionPreferences:
        ShowPreferences();
        break;
    case ActionOpenCurrentFile:
        // Without a file name there is nothing to open, and a file that is
        // not text is opened only when the user says so; otherwise the
        // window stays without an open file, so closing it writes nothing.
        if (m_session.CurrentFile.isEmpty() || !confirmLoad(m_session.CurrentFile)
            || !m_fileGuard->claim(m_session.CurrentFile))
            break;
        setOpenCaption();
        EnableApplicationCommands();
        loadCurrentFile();
        break;
    default:
        break;
    }
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // Half a file read is no collection to save over the file.
    if (m_loading) {
        m_closeWhenLoaded = true;
        event->ignore();
        return;
    }
    const CorvanaSession &state = m_session;
    // Without an open file there is nothing to store or save; the end of
    // the program from the launcher or Exit comes this way too.
    if (!state.NoFileOpen && m_rolodex) {
        writeBackShownContact();
        SettingsProblems problems;
        SaveLastFile(state.CurrentFile, problems);
        showProblems(problems);
        // A file that could not be written, or whose save the user called
        // off, keeps the window open with every contact, so the user can
        // fix the cause or save elsewhere.
        if (!saveCurrentFile()) {
            event->ignore();
            return;
        }
        m_fileGuard->release();
    }
    event->accept();
    emit unloaded();
}

void frmMain::ShowHelp()
{
    const QString helpFile = platform::helpFilePath("CORVANA_HOME", QStringLiteral("corvana.html"));
    QString error;
    if (!platform::HelpWindow::showHelp(this, helpFile, QStringLiteral("Corvana Help"), &error))
        platform::showMessage(error, QStringLiteral("Help"), platform::MessageIcon::Critical);
}

// ---------------------------------------------------------------------------
// File commands

QString frmMain::chooseFileName(bool forNewFile)
{
    platform::OpenFileRequest request;
    request.title = forNewFile ? QStringLiteral("Create Corvana file") : QStringLiteral("Open Corvana file");
    request.initialFolder = platform::programFolder("CORVANA_HOME");
    request.initialName = QString();
    request.defaultExtension = QStringLiteral("crv");
    request.filter = QStringLiteral("Corvana (*.crv)|*.crv");
    const QString name = platform::dialogs().openFileName(request);
    if (name.isEmpty() || name.contains(QLatin1Char('*')))
        return QString();
    return name;
}

void frmMain::setOpenCaption()
{
    setWindowTitle(DesignCaption + QStringLiteral(" - [") + m_session.CurrentFile + QStringLiteral("]"));
}

void frmMain::NewFile()
{
    const QString name = chooseFileName(true);
    bool taken = !name.isEmpty();
    if (taken && QFileInfo::exists(name)) {
        taken = platform::dialogs().messageBox(
                    QStringLiteral("The file %1 already exists.\nDo you want to replace it with a new, empty rolodex?")
                        .arg(name),
                    QStringLiteral("Create Corvana file"), platform::MessageIcon::Question,
                    platform::MessageButtons::YesNo)
                == platform::MessageAnswer::Yes;
    }
    if (!taken) {
        platform::showMessage(QStringLiteral("No new file created."), QStringLiteral("Message"),
                              platform::MessageIcon::Information);
        return;
    }
    if (!m_fileGuard->claim(name))
        return;
    // The user chose to replace what is there: the first save does so
    // without asking, unless another program changes it meanwhile.
    m_rolodex->AdoptFile(name);
    m_session.CurrentFile = name;
    setOpenCaption();
    EnableApplicationCommands();
}

void frmMain::OpenFile()
{
    const QString name = chooseFileName(false);
    if (name.isEmpty() || !confirmLoad(name) || !m_fileGuard->claim(name))
        return;
    m_session.CurrentFile = name;
    setOpenCaption();
    EnableApplicationCommands();
    loadCurrentFile();
}

void frmMain::loadCurrentFile()
{
    FileOutcome outcome;
    {
        const platform::HourglassScope hourglass;
        const QScopedValueRollback loading(m_loading, true);
        txtStat->setKeepProgramPainting(true);
        m_fileGuard->setReading(true);
        outcome = m_rolodex->GetFile(m_session.CurrentFile);
        txtStat->setKeepProgramPainting(false);
    }
    showProblems(outcome);
    if (outcome.succeeded())
        showCurrentEntry();
    // Another program's change during the load, then a close asked for
    // meanwhile, each now against the collection as read.
    m_fileGuard->setReading(false);
    if (std::exchange(m_closeWhenLoaded, false))
        close();
}

void frmMain::showCurrentEntry()
{
    int index = m_names->currentIndex();
    if (index < 0) {
        const QList<int> selected = m_names->selectedIndexes();
        if (selected.isEmpty())
            return;
        index = selected.constFirst();
    }
    selectAndFocusEntry(index);
    DisplayAddress(m_names->entry(index));
}

void frmMain::SaveNow()
{
    writeBackShownContact();
    txtStat->setStatusText(QStringLiteral("Saving..."), true);
    txtStat->setStatusText(saveCurrentFile() ? ReadyText : NotSavedText);
}

bool frmMain::saveCurrentFile()
{
    CorvanaSession &state = m_session;
    const QString written = m_fileGuard->save(state.CurrentFile);
    if (written.isEmpty())
        return false;
    if (written != state.CurrentFile) {
        state.CurrentFile = written;
        setOpenCaption();
    }
    return true;
}

void frmMain::closeCurrentFile()
{
    m_rolodex->EmptyCollection();
    m_fileGuard->release();
    ClearAll();
    EnableSystemCommands();
}

void frmMain::showReloadedContacts()
{
    // The contact on screen stays, shown as the collection now holds it.
    const QString shown = platform::trimSpaces(field(FieldName)->text());
    fillNameList(shown);
    const int index = m_names->indexOf(shown);
    if (index >= 0)
        selectAndFocusEntry(index);
    if (!shown.isEmpty() && !RecordChanged())
        DisplayAddress(shown);
}

void frmMain::AbortChanges()
{
    if (platform::dialogs().messageBox(QStringLiteral("Are you sure that you want to abort your changes?"),
                                       QStringLiteral("Abort"), platform::MessageIcon::Question,
                                       platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    closeCurrentFile();
}

void frmMain::CloseFIle()
{
    mnuExit_Click();
}

void frmMain::mnuExit_Click()
{
    if (m_session.NoFileOpen) {
        EndProgram();
        return;
    }
    writeBackShownContact();
    // A file that could not be written, or whose save the user called off,
    // stays open with every contact.
    if (!saveCurrentFile())
        return;
    closeCurrentFile();
    frmAction launcher(this);
    launcher.exec();
    takeLauncherChoice(launcher);
    if (launcher.programEnded())
        EndProgram();
    else
        Timer1->start();
}

void frmMain::ShowCloneWindow()
{
    frmClone clone(this);
    // A finished copy is opened on the next tick.
    if (clone.exec() == QDialog::Accepted) {
        m_session.CurrentFile = clone.clonedFile();
        m_session.LauncherAction = ActionOpenCurrentFile;
        Timer1->start();
    }
}

void frmMain::ShowPreferences()
{
    // Close asks for the current file to be opened; the close box leaves
    // the window as it was.
    frmPrefer preferences(m_session.Settings, this);
    if (preferences.exec() == QDialog::Accepted) {
        m_session.LauncherAction = ActionOpenCurrentFile;
        Timer1->start();
    }
}

void frmMain::PrintRecord()
{
    const platform::FocusReturn focusBack;
    // What is printed is the user's selection, which a write-back would
    // narrow to the written contact: it is put back afterwards.
    if (RecordChanged()) {
        QStringList selected;
        for (int index : m_names->selectedIndexes())
            selected << m_names->entry(index);
        writeBackShownContact();
        QList<std::pair<int, int>> runs;
        for (const QString &name : std::as_const(selected)) {
            const int index = m_names->indexOf(name);
            if (index < 0)
                continue;
            if (!runs.isEmpty() && runs.last().second + 1 >= index)
                runs.last().second = qMax(runs.last().second, index);
            else
                runs.append({index, index});
        }
        m_names->selectRuns(runs);
    }
    PrintRequest request;
    request.rolodex = m_rolodex.get();
    request.names = m_names;
    request.headings = TelephoneCaptions();
    request.screen = ScreenFormatContents();
    request.fontName = m_session.Settings.DefaultFont;
    // The print window shows the picture of the Print button.
    request.icon = Toolbar1->actions().value(5) ? Toolbar1->actions().value(5)->icon() : QIcon();
    frmPrint printWindow(std::move(request), this);
    printWindow.exec();
}

ScreenContents frmMain::ScreenFormatContents() const
{
    // The labels and boxes of the field frame as they stand now, after any
    // resize, in the order of the window's controls.
    ScreenContents contents;
    contents.fontName = m_session.Settings.DefaultFont;
    contents.fontSize = defaultFontSize(m_session.Settings);
    for (QWidget *control : m_controls.controls()) {
        if (control->parentWidget() != fmeCompany)
            continue;
        const QRect place(platform::pixelsToTwips(control->x()), platform::pixelsToTwips(control->y()),
                          platform::pixelsToTwips(control->width()), platform::pixelsToTwips(control->height()));
        if (auto *box = qobject_cast<FieldBox *>(control))
            contents.controls.append({ScreenControl::Kind::TextBox, place, box->text()});
        else if (auto *label = qobject_cast<AutoSizeLabel *>(control))
            contents.controls.append({ScreenControl::Kind::Label, place, label->caption(),
                                      label->text() == label->caption() ? 0 : place.width()});
    }
    return contents;
}

TabularHeadings frmMain::TelephoneCaptions() const
{
    TabularHeadings headings;
    headings.telephone = m_panel->label(FieldTelephone)->caption();
    headings.telefax = m_panel->label(FieldTelefax)->caption();
    headings.homeTelephone = m_panel->label(FieldHomeTelephone)->caption();
    headings.modem = m_panel->label(FieldModem)->caption();
    return headings;
}

void frmMain::applyDefaultFonts()
{
    QFont font(m_session.Settings.DefaultFont);
    font.setPointSizeF(defaultFontSize(m_session.Settings));
    font.setBold(false);
    for (QWidget *control : m_controls.controls()) {
        if (!followsFileState(control))
            continue;
        control->setFont(font);
        // The layout pass scales the recorded size: a size chosen in the
        // preferences since start-up takes its place, as a new font name does.
        m_geometry.setRecordedFontSize(control, font.pointSizeF());
    }
    QFont bold = font;
    bold.setBold(true);
    m_panel->label(FieldName)->setFont(bold);
}

void frmMain::setCommandStates(bool fileOpen)
{
    for (const char *name : {"mnuSave", "mnuImport", "mnuExport", "mnuPrint", "mnuAbort", "mnuAddRecord", "mnuClear",
                             "mnuSearchRecord", "mnuDeleteRecord", "mnuFindDuplicates"})
        menuItem(name)->setEnabled(fileOpen);
    for (const char *name : {"mnuNew", "mnuOpen", "mnuClone", "mnuPreferences"})
        menuItem(name)->setEnabled(!fileOpen);
    menuItem("mnuExit")->setText(fileOpen ? QStringLiteral("&Close") : QStringLiteral("E&xit"));
    for (QWidget *control : m_controls.controls()) {
        if (followsFileState(control))
            control->setEnabled(fileOpen);
    }
    applyDefaultFonts();
    m_session.NoFileOpen = !fileOpen;
    mnuProgramit->menuAction()->setVisible(false);
    // The fonts were set to the default size; the layout pass scales them
    // to the window's size again.
    if (m_geometry.isRecorded()) {
        ActiveResize();
        mnuProgramit->menuAction()->setVisible(false);
    }
}

void frmMain::EnableSystemCommands()
{
    ReadIniLabels();
    mnuProgram->removeAddedElements();
    setCommandStates(false);
}

void frmMain::EnableApplicationCommands()
{
    LoadProgramMenu(*mnuProgram);
    ReadIniLabels();
    setCommandStates(true);
    if (isVisible())
        field(FieldName)->setFocus();
    txtStat->setStatusText(TypeInText);
}

// ---------------------------------------------------------------------------
// Record editing

QString frmMain::AssignAddressValues() const
{
    return m_panel->AssignAddressValues();
}

bool frmMain::RecordChanged() const
{
    return m_panel->RecordChanged();
}

const QString &frmMain::CurrentAssociations() const
{
    return m_panel->CurrentAssociations();
}

FieldBox *frmMain::field(int fieldNumber) const
{
    return m_panel->field(fieldNumber);
}

void frmMain::DisplayAddress(const QString &sSTR)
{
    m_panel->showRecord(m_rolodex->GetAddress(sSTR));
}

void frmMain::fillNameList(const QString &highName)
{
    m_rolodex->FillListBox(*m_names, highName);
}

void frmMain::showChangedNames(const QString &highName)
{
    if (!m_rolodex->NamesListed()) {
        fillNameList(highName);
        return;
    }
    // The rolodex changed the one entry in place; the selection ends as a
    // refill would leave it, while the view keeps its scroll position.
    m_names->clearSelection();
    m_names->setCurrentIndex(-1);
    m_names->selectEntriesNamed(highName);
}

void frmMain::selectAndFocusEntry(int index)
{
    m_names->setCurrentIndex(index);
    lstName->scrollTo(m_names->index(index));
}

void frmMain::UpdateRecord()
{
    m_panel->markUnchanged();
    const QString name = field(FieldName)->text();
    // A contact found under the Name box's text keeps that very name, so
    // the list stays as it stands; a new or renamed contact changes one
    // entry. With an empty Name box nothing is stored and the list starts
    // afresh all the same.
    bool namesChanged = true;
    m_rolodex->UpdateAddress(name, m_panel->record(), &namesChanged);
    if (name.isEmpty() || namesChanged)
        showChangedNames(QString());
    else
        m_names->clearSelection();
    const int index = m_names->indexOf(name);
    if (index >= 0) {
        m_names->setSelected(index, true);
        selectAndFocusEntry(index);
    }
}

void frmMain::writeBackShownContact()
{
    if (RecordChanged())
        UpdateRecord();
}

void frmMain::AddNewRecord()
{
    const QString name = field(FieldName)->text();
    if (clsRolodex::IsBlankName(name)) {
        platform::showMessage(QStringLiteral("To add an entry, you must have a name."), QStringLiteral("Error"),
                              platform::MessageIcon::Critical);
        return;
    }
    m_panel->markUnchanged();
    if (CheckNameExists(name))
        return;
    const QString record = m_panel->record();
    m_rolodex->AddNewAddress(record);
    const QString highName = Delimiter(record, TAB, FieldName);
    showChangedNames(highName);
    const int index = m_names->indexOf(highName);
    if (index >= 0)
        selectAndFocusEntry(index);
    ClearFields();
}

void frmMain::DeleteRecord()
{
    const int current = m_names->currentIndex();
    const QString entry = current >= 0 ? m_names->entry(current) : QString();
    if (platform::dialogs().messageBox(
            QStringLiteral("Are you sure you want to delete ") + entry.toUpper() + QStringLiteral("?"),
            QStringLiteral("Delete Record"), platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    // Without a current entry nobody was named, so nobody goes; the empty
    // name would find a contact without a name.
    if (current >= 0)
        m_rolodex->DeleteAddress(entry);
    showChangedNames(QString());
    ClearFields();
}

bool frmMain::CheckNameExists(const QString &sName) const
{
    return m_names->hasEntryLike(sName);
}

void frmMain::ClearFields()
{
    m_panel->clear();
    txtStat->setStatusText(ReadyText);
}

void frmMain::ClearAll()
{
    m_names->clear();
    lstProgram->clear();
    ClearFields();
}

void frmMain::SearchRecord()
{
    const platform::FocusReturn focusBack;
    {
        frmSearch search(this);
        if (search.exec() == QDialog::Accepted) {
            m_session.SearchText = search.searchText();
            m_session.SearchGlobal = search.searchGlobal();
        }
    }
    // Cancel keeps the last confirmed search, which is then repeated.
    const CorvanaSession &state = m_session;
    if (state.SearchText.isEmpty() || !m_rolodex)
        return;
    const QStringList texts = state.SearchGlobal ? namesInSearchResult(m_rolodex->GlobalSearch(state.SearchText))
                                                 : QStringList{state.SearchText};
    // One selection of runs, replacing the old one in a single step: a hit
    // in every other row of a large list stays one call, and the current
    // entry, which Delete and a click act on, is left where it was.
    const QList<std::pair<int, int>> runs = rowsContaining(*m_names, texts);
    m_names->selectRuns(runs);
    // A hit far down a long list is of no use out of sight.
    if (!runs.isEmpty()) {
        int first = runs.constFirst().first;
        for (const auto &run : runs)
            first = qMin(first, run.first);
        lstName->scrollTo(m_names->index(first));
    }
}

void frmMain::mnuSearchRecord_Click()
{
    writeBackShownContact();
    SearchRecord();
}

void frmMain::lstName_Click()
{
    const int index = m_names->currentIndex();
    if (index >= 0)
        DisplayAddress(m_names->entry(index));
}

void frmMain::lstName_MouseMove()
{
    writeBackShownContact();
}

void frmMain::lstName_KeyDown()
{
    // A key in the list may choose another name, which is then shown: the
    // edited contact goes into the collection first, as when the mouse
    // reaches the list.
    writeBackShownContact();
}

void frmMain::fmeCompany_MouseMove(const QPoint &position)
{
    if (fmeCompany->childAt(position))
        return;
    txtStat->setStatusText(ReadyText);
    writeBackShownContact();
}

void frmMain::autoDial(FieldBox *txtBox, const QPoint &globalPosition)
{
    offerNumber(txtBox);
    mnuAutodial->popup(globalPosition);
}

void frmMain::offerNumber(FieldBox *txtBox)
{
    m_offeredNumber = txtBox->text();
    // An ampersand in the number is shown, not taken as the item's key.
    QString shown = m_offeredNumber;
    menuItem("mnuDial")->setText(QStringLiteral("Dial ") + shown.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

void frmMain::mnuDial_Click()
{
    Autodial::dial(m_offeredNumber, m_session.Settings.ModemPort, *txtStat);
}

void frmMain::cmdTAB_Click()
{
    focusNextChild();
}

void frmMain::Toolbar1_ButtonClick(int position)
{
    switch (position) {
    case 1:
        CloseFIle();
        break;
    case 2:
        AddNewRecord();
        break;
    case 3:
        ClearFields();
        break;
    case 4:
        mnuSearchRecord_Click();
        break;
    case 5:
        DeleteRecord();
        break;
    case 6:
        PrintRecord();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Layout

void frmMain::InitResize()
{
    // The first use of the controls loads the window, launcher included;
    // the layout is recorded after that.
    Initialize();
    QList<QObject *> members;
    for (QWidget *control : m_controls.controls())
        members << control;
    members << Timer1;
    for (QAction *entry : std::as_const(m_menuEntries))
        members << entry;
    // The controls still stand where the table put them, so they are
    // recorded against the design size even if the desktop has already
    // given the window another one.
    const QSize designSize(platform::twipsToPixels(DesignWidth), platform::twipsToPixels(DesignHeight));
    m_geometry.InitResize(members, designSize, m_session.Settings.DefaultFont, {Toolbar1, txtStat});
    ActiveResize();
    mnuProgramit->menuAction()->setVisible(false);
}

void frmMain::ActiveResize()
{
    if (m_geometry.isRecorded()) {
        m_client->setUpdatesEnabled(false);
        m_geometry.ActiveResize(m_client->size());
        m_panel->fitLabels();
        m_client->setUpdatesEnabled(true);
    }
    mnuAutodial->menuAction()->setVisible(false);
    dockBars();
}

void frmMain::dockBars()
{
    // The bars grow and shrink with the window's height like everything
    // else: a toolbar of fixed height would leave a band between itself and
    // the frames below it, and the status text would stay tiny.
    const double heightFactor = double(m_client->height()) / platform::twipsToPixels(DesignHeight);
    const double factor = heightFactor > 0 ? heightFactor : 1.0;
    const int width = m_client->width();
    const int toolbarHeight = platform::twipsToPixels(ToolbarHeight * factor);
    const int iconSide = qMax(12, qRound(20 * factor));
    Toolbar1->setIconSize(QSize(iconSide, iconSide));
    const double barFontSize = qMax(m_client->font().pointSizeF() * factor, platform::ControlGeometry::MinimumFontSize);
    for (QWidget *bar : {static_cast<QWidget *>(Toolbar1), static_cast<QWidget *>(txtStat)}) {
        QFont font = bar->font();
        font.setPointSizeF(barFontSize);
        bar->setFont(font);
    }
    Toolbar1->setGeometry(0, 0, width, toolbarHeight);
    const int statusHeight = platform::twipsToPixels(StatusBarHeight * factor);
    txtStat->setGeometry(0, m_client->height() - statusHeight, width, statusHeight);
}

void frmMain::ReadIniLabels()
{
    m_panel->ReadIniLabels();
}

void frmMain::MouseHour()
{
    platform::mousePointer().setHourglass();
}

void frmMain::MouseArrow()
{
    platform::mousePointer().setDefault();
}

// ---------------------------------------------------------------------------
// Events

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && mnuProgramit)
        mnuProgramit->menuAction()->setVisible(false);
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (keyboardContextMenu(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_client) {
            ActiveResize();
            mnuProgramit->menuAction()->setVisible(false);
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::RightButton && m_dialOffers.contains(watched)) {
            autoDial(m_dialOffers.value(watched), press->globalPosition().toPoint());
            return true;
        }
        if (watched == lstProgram->viewport() && lstProgram_MouseDown(press))
            return true;
        if (watched == fmeProgram && fmeProgram_MouseDown(press))
            return true;
        break;
    }
    case QEvent::MouseMove:
        if (FieldBox *box = m_focusLabels.value(watched))
            box->setFocus(Qt::MouseFocusReason);
        if (watched == lstName || watched == lstName->viewport())
            lstName_MouseMove();
        else if (watched == fmeCompany)
            fmeCompany_MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        else if (watched == lstProgram->viewport())
            lstProgram_MouseMove();
        else if (watched == fmeProgram)
            fmeProgram_MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == lstProgram->viewport() && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            lstProgram_DblClick();
        break;
    case QEvent::KeyPress: {
        if (watched == lstProgram && lstProgram_KeyDown(static_cast<QKeyEvent *>(event)))
            return true;
        if (watched == lstName)
            lstName_KeyDown();
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter anywhere in the window works the default button "As Tab".
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched != cmdTAB) {
            cmdTAB->click();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

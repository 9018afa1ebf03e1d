#include "corvana/mainwindow/frmMain.h"

#include "corvana/mainwindow/FormBuilder.h"
#include "corvana/mainwindow/FormControls.h"
#include "corvana/mainwindow/ProgramState.h"
#include "corvana/mainwindow/frmAction.h"
#include "corvana/mainwindow/frmSearch.h"
#include "corvana/records/FieldToolkit.h"
#include "corvana/records/NameListModel.h"
#include "corvana/records/NameSearch.h"
#include "corvana/records/clsRolodex.h"
#include "corvana/settings/Settings.h"
#include "platform/Centring.h"
#include "platform/Dialogs.h"
#include "platform/HelpWindow.h"
#include "platform/MousePointer.h"
#include "platform/ProgramFolder.h"
#include "platform/TrimSpaces.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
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
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

// The main window's controls, positions relative to their container, in
// twips. The toolbar and the status bar are docked to the top and bottom
// edges; their places here are those of the design size.
const ControlSpec MainControls[] = {
    {"Toolbar1", ControlKind::Toolbar, nullptr, 0, 0, 9150, 630, ""},
    {"fmeCompany", ControlKind::Frame, nullptr, 30, 690, 5475, 5385, "Company / Individual Information"},
    {"fmeRolodex", ControlKind::Frame, nullptr, 5580, 690, 3525, 3645, "Rolodex"},
    {"lstName", ControlKind::NameListBox, "fmeRolodex", 120, 270, 3285, 3210, nullptr},
    {"fmeProgram", ControlKind::Frame, nullptr, 5580, 4410, 3525, 1665, "Associated File(s)"},
    {"lstProgram", ControlKind::ListBox, "fmeProgram", 120, 270, 3285, 1320, nullptr},
    {"txtStat", ControlKind::StatusBar, nullptr, 0, 6375 - 285, 9150, 285, nullptr},
    {"txtName", ControlKind::TextBox, "fmeCompany", 1410, 300, 3855, 330, nullptr},
    {"cmdTAB", ControlKind::Button, "fmeCompany", 4140, 330, 765, 255, "As Tab"},
    {"txtAddressLine1", ControlKind::TextBox, "fmeCompany", 1410, 750, 3855, 330, nullptr},
    {"txtAddressLine2", ControlKind::TextBox, "fmeCompany", 1410, 1170, 3855, 330, nullptr},
    {"txtAddressLine3", ControlKind::TextBox, "fmeCompany", 1410, 1590, 3855, 330, nullptr},
    {"txtAddressLine4", ControlKind::TextBox, "fmeCompany", 1410, 2010, 3855, 330, nullptr},
    {"txtTelephone", ControlKind::TextBox, "fmeCompany", 1410, 2430, 1515, 330, nullptr},
    {"txtTelefax", ControlKind::TextBox, "fmeCompany", 3750, 2430, 1515, 330, nullptr},
    {"txtHomeTelephone", ControlKind::TextBox, "fmeCompany", 1410, 2850, 1515, 330, nullptr},
    {"txtModem", ControlKind::TextBox, "fmeCompany", 3750, 2850, 1515, 330, nullptr},
    {"txtEmail1", ControlKind::TextBox, "fmeCompany", 1410, 3270, 3855, 330, nullptr},
    {"txtEmail2", ControlKind::TextBox, "fmeCompany", 1410, 3690, 3855, 330, nullptr},
    {"txtURL1", ControlKind::TextBox, "fmeCompany", 1410, 4110, 3855, 330, nullptr},
    {"txtURL2", ControlKind::TextBox, "fmeCompany", 1410, 4530, 3855, 330, nullptr},
    {"txtComment", ControlKind::TextBox, "fmeCompany", 1410, 4950, 3855, 330, nullptr},
    {"lblName", ControlKind::Label, "fmeCompany", 120, 405, 465, 210, "Name"},
    {"lblAddressLine1", ControlKind::Label, "fmeCompany", 120, 825, 1050, 210, "Address line 1"},
    {"lblAddressLine2", ControlKind::Label, "fmeCompany", 120, 1245, 1050, 210, "Address line 2"},
    {"lblAddressLine3", ControlKind::Label, "fmeCompany", 120, 1665, 1050, 210, "Address line 3"},
    {"lblAddressLine4", ControlKind::Label, "fmeCompany", 120, 2085, 1050, 210, "Address line 4"},
    {"lblTelephone", ControlKind::Label, "fmeCompany", 120, 2505, 750, 210, "Telephone"},
    {"lblTelefax", ControlKind::Label, "fmeCompany", 3030, 2505, 540, 210, "Telefax"},
    {"lblHomeTelephone", ControlKind::Label, "fmeCompany", 120, 2925, 900, 210, "Home Phone"},
    {"lblModem", ControlKind::Label, "fmeCompany", 3030, 2925, 510, 210, "Modem"},
    {"lblEmail1", ControlKind::Label, "fmeCompany", 120, 3345, 555, 210, "E-mail 1"},
    {"lblEmail2", ControlKind::Label, "fmeCompany", 120, 3765, 555, 210, "E-mail 2"},
    {"lblURL1", ControlKind::Label, "fmeCompany", 120, 4185, 435, 210, "URL 1"},
    {"lblURL2", ControlKind::Label, "fmeCompany", 120, 4605, 435, 210, "URL 2"},
    {"lblComments", ControlKind::Label, "fmeCompany", 120, 5010, 750, 210, "Comments"},
};

// The fourteen fields in record order: text box, typing limit, label.
const struct {
    const char *box;
    int limit;
    const char *label;
} Fields[FixedFieldCount] = {
    {"txtName", 50, "lblName"},
    {"txtAddressLine1", 80, "lblAddressLine1"},
    {"txtAddressLine2", 80, "lblAddressLine2"},
    {"txtAddressLine3", 80, "lblAddressLine3"},
    {"txtAddressLine4", 80, "lblAddressLine4"},
    {"txtTelephone", 30, "lblTelephone"},
    {"txtTelefax", 30, "lblTelefax"},
    {"txtHomeTelephone", 30, "lblHomeTelephone"},
    {"txtModem", 30, "lblModem"},
    {"txtEmail1", 80, "lblEmail1"},
    {"txtEmail2", 80, "lblEmail2"},
    {"txtURL1", 80, "lblURL1"},
    {"txtURL2", 80, "lblURL2"},
    {"txtComment", 200, "lblComments"},
};

const QString DesignCaption = QStringLiteral("Corvana Version 2.0");
const QString ReadyText = QStringLiteral("Ready...");
const QString TypeInText = QStringLiteral("Type in your information, pressing F2 will add it to the Rolodex");

constexpr int ToolbarHeight = 630;
constexpr int StatusBarHeight = 285;

const QColor FormBackground(192, 192, 192);
const QColor FrameCaptionColour(0, 0, 128);

double defaultFontSize()
{
    // A size that is not a number keeps the design size rather than
    // making the text unreadable.
    bool ok = false;
    const double size = programSettings().DefaultSize.toDouble(&ok);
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
    painter.drawRect(QRectF(7, 2.5, 10, 7));      // paper in
    painter.setBrush(QColor(120, 120, 130));
    painter.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2); // body
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(7, 14, 10, 7.5));     // paper out
    painter.drawLine(QPointF(9, 17), QPointF(15, 17));
    painter.drawLine(QPointF(9, 19.5), QPointF(15, 19.5));
    return QIcon(pixmap);
}

} // namespace

frmMain::frmMain(const QString &commandLine, QWidget *parent)
    : QMainWindow(parent)
    , m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(DesignCaption);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("frmMainClient"));
    QPalette background = m_client->palette();
    background.setColor(QPalette::Window, FormBackground);
    m_client->setPalette(background);
    m_client->setAutoFillBackground(true);
    QFont designFont(QStringLiteral("Arial"));
    designFont.setPointSizeF(8.25);
    m_client->setFont(designFont);
    setCentralWidget(m_client);

    m_form = std::make_unique<FormBuilder>(m_client);
    m_form->buildAll(MainControls);

    fmeCompany = m_form->control<QGroupBox>(QStringLiteral("fmeCompany"));
    fmeRolodex = m_form->control<QGroupBox>(QStringLiteral("fmeRolodex"));
    fmeProgram = m_form->control<QGroupBox>(QStringLiteral("fmeProgram"));
    lstName = m_form->control<QListView>(QStringLiteral("lstName"));
    lstProgram = m_form->control<QListWidget>(QStringLiteral("lstProgram"));
    cmdTAB = m_form->control<QPushButton>(QStringLiteral("cmdTAB"));
    Toolbar1 = m_form->control<QToolBar>(QStringLiteral("Toolbar1"));
    txtStat = m_form->control<StatusPanel>(QStringLiteral("txtStat"));

    for (int i = 0; i < FixedFieldCount; ++i) {
        m_fields[i] = m_form->control<FieldBox>(QString::fromLatin1(Fields[i].box));
        m_fields[i]->setTypingLimit(Fields[i].limit);
        m_labels[i] = m_form->control<AutoSizeLabel>(QString::fromLatin1(Fields[i].label));
        QPalette text = m_labels[i]->palette();
        text.setColor(QPalette::WindowText, Qt::black);
        m_labels[i]->setPalette(text);
    }
    for (int i = 1; i < FixedFieldCount; ++i)
        setTabOrder(m_fields[i - 1], m_fields[i]);
    setTabOrder(m_fields[FixedFieldCount - 1], lstName);
    setTabOrder(lstName, lstProgram);

    for (QGroupBox *frame : {fmeCompany, fmeRolodex, fmeProgram}) {
        QPalette caption = frame->palette();
        caption.setColor(QPalette::WindowText, FrameCaptionColour);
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

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    buildMenus();
    buildToolbar();
    connectControls();

    resize(platform::twipsToPixels(DesignWidth),
           platform::twipsToPixels(DesignHeight) + menuBar()->sizeHint().height());
    dockBars();

    ReadIniFile();
    InitResize();
}

frmMain::~frmMain() = default;

QStringList frmMain::designFieldCaptions()
{
    QStringList captions;
    for (const auto &field : Fields) {
        for (const ControlSpec &row : MainControls)
            if (qstrcmp(row.name, field.label) == 0)
                captions << QString::fromUtf8(row.caption);
    }
    return captions;
}

void frmMain::buildMenus()
{
    auto addMenu = [this](const char *name, const QString &caption) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menuEntries << menu->menuAction();
        return menu;
    };
    auto addItem = [this](QMenu *menu, const char *name, const QString &caption,
                          const QKeySequence &key = QKeySequence()) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        m_menuEntries << action;
        return action;
    };
    auto addSeparator = [this](QMenu *menu, const char *name) {
        QAction *separator = menu->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        m_menuEntries << separator;
    };

    mnuFile = addMenu("mnuFile", QStringLiteral("&File"));
    mnuNew = addItem(mnuFile, "mnuNew", QStringLiteral("&New"));
    mnuOpen = addItem(mnuFile, "mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuClone = addItem(mnuFile, "mnuClone", QStringLiteral("&Clone"));
    addSeparator(mnuFile, "mnuFileSep2");
    mnuSave = addItem(mnuFile, "mnuSave", QStringLiteral("&Save Now"), QKeySequence(Qt::CTRL | Qt::Key_S));
    addSeparator(mnuFile, "sep");
    mnuPrint = addItem(mnuFile, "mnuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
    addSeparator(mnuFile, "mnuFileSep3");
    mnuPreferences = addItem(mnuFile, "mnuPreferences", QStringLiteral("&Preferences"));
    addSeparator(mnuFile, "mnuFileSep4");
    mnuAbort = addItem(mnuFile, "mnuAbort", QStringLiteral("&Abort Changes"));
    addSeparator(mnuFile, "mnuFileSep9");
    mnuExit = addItem(mnuFile, "mnuExit", QStringLiteral("&Exit"));

    mnuRecord = addMenu("mnuRecord", QStringLiteral("&Rolodex"));
    mnuAddRecord = addItem(mnuRecord, "mnuAddRecord", QStringLiteral("&Add"), QKeySequence(Qt::Key_F2));
    mnuClear = addItem(mnuRecord, "mnuClear", QStringLiteral("&Clear"), QKeySequence(Qt::Key_F3));
    addSeparator(mnuRecord, "mnuRecordSep");
    mnuDeleteRecord = addItem(mnuRecord, "mnuDeleteRecord", QStringLiteral("&Delete"), QKeySequence(Qt::Key_F8));
    mnuSearchRecord = addItem(mnuRecord, "mnuSearchRecord", QStringLiteral("&Search"), QKeySequence(Qt::Key_F5));

    mnuAssocProg = addMenu("mnuAssocProg", QStringLiteral("&Associate"));
    mnuProgram = new ProgramMenuArray(mnuAssocProg, QStringLiteral("Choose program to Associate"));
    m_menuEntries << mnuProgram->element(0);

    mnuProgramit = addMenu("mnuProgramit", QStringLiteral("&Program"));
    addItem(mnuProgramit, "mnuChangeTitle", QStringLiteral("&Rename"));
    addItem(mnuProgramit, "mnuDeleteEntry", QStringLiteral("&Delete"));

    mnuAutodial = addMenu("mnuAutodial", QStringLiteral("&Autodial"));
    addItem(mnuAutodial, "mnuDial", QStringLiteral("Dial "));

    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpContents = addItem(mnuHelp, "mnuHelpContents", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1));

    // Associate joins the bar with the first layout pass; Program and
    // Autodial are pop-up menus only.
    mnuAssocProg->menuAction()->setVisible(false);
    mnuProgramit->menuAction()->setVisible(false);
    mnuAutodial->menuAction()->setVisible(false);

    connect(mnuNew, &QAction::triggered, this, &frmMain::NewFile);
    connect(mnuOpen, &QAction::triggered, this, &frmMain::OpenFile);
    connect(mnuClone, &QAction::triggered, this, &frmMain::ShowCloneWindow);
    connect(mnuSave, &QAction::triggered, this, &frmMain::SaveNow);
    connect(mnuPrint, &QAction::triggered, this, &frmMain::ShowPrintWindow);
    connect(mnuPreferences, &QAction::triggered, this, &frmMain::ShowPreferences);
    connect(mnuAbort, &QAction::triggered, this, &frmMain::AbortChanges);
    connect(mnuExit, &QAction::triggered, this, &frmMain::mnuExit_Click);
    connect(mnuAddRecord, &QAction::triggered, this, &frmMain::AddNewRecord);
    connect(mnuClear, &QAction::triggered, this, &frmMain::ClearFields);
    connect(mnuDeleteRecord, &QAction::triggered, this, &frmMain::DeleteRecord);
    connect(mnuSearchRecord, &QAction::triggered, this, &frmMain::mnuSearchRecord_Click);
    connect(mnuHelpContents, &QAction::triggered, this, &frmMain::ShowHelp);
}

void frmMain::buildToolbar()
{
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(20, 20));
    const struct {
        const char *caption;
        const char *themeIcon;
        QStyle::StandardPixmap fallback;
    } buttons[] = {
        {"Close", "document-close", QStyle::SP_DialogCloseButton},
        {"Add", "list-add", QStyle::SP_FileDialogNewFolder},
        {"Clear", "edit-clear", QStyle::SP_DialogResetButton},
        {"Search", "edit-find", QStyle::SP_FileDialogContentsView},
        {"Delete", "edit-delete", QStyle::SP_TrashIcon},
        {"Print", "document-print", QStyle::SP_CustomBase},
    };
    int position = 1;
    for (const auto &button : buttons) {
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
    connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction *action) {
        Toolbar1_ButtonClick(int(Toolbar1->actions().indexOf(action)) + 1);
    });
}

void frmMain::connectControls()
{
    for (FieldBox *box : m_fields) {
        connect(box, &QLineEdit::textChanged, this, &frmMain::CheckChange);
        connect(box, &FieldBox::gotFocus, this, [this, box] { MoveEndText(box); });
    }
    connect(cmdTAB, &QPushButton::clicked, this, &frmMain::cmdTAB_Click);
    connect(lstName, &QListView::clicked, this, &frmMain::lstName_Click);
    connect(m_names->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_listUpdating)
            lstName_Click();
    });
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    for (QWidget *control : m_form->controls())
        control->installEventFilter(this);
    lstName->viewport()->installEventFilter(this);
    m_client->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Start-up and lifecycle

void frmMain::ReadIniFile()
{
    ReadIniSettings();
}

void frmMain::Initialize()
{
    ProgramState &state = programState();
    platform::CenterForm(this);
    ClearAll();
    EnableApplicationCommands();
    show();
    if (!m_commandLine.isEmpty()) {
        state.CurrentFile = m_commandLine;
        m_rolodex = std::make_unique<clsRolodex>(*txtStat, *m_names);
        EnableSystemCommands();
        Timer1->start();
        state.LauncherAction = ActionOpenCurrentFile;
        return;
    }
    frmAction launcher(this);
    launcher.exec();
    m_rolodex = std::make_unique<clsRolodex>(*txtStat, *m_names);
    EnableSystemCommands();
    if (!launcher.programEnded())
        Timer1->start();
}

void frmMain::Timer1_Timer()
{
    Timer1->stop();
    switch (programState().LauncherAction) {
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
        // Without a file name there is nothing to open; the window stays
        // without an open file instead of binding itself to an empty path.
        if (programState().CurrentFile.isEmpty())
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
    if (m_recordChanged)
        UpdateRecord();
    ProgramState &state = programState();
    if (!state.NoFileOpen && m_rolodex) {
        SaveLastFile(state.CurrentFile);
        // A file that could not be written keeps the window open with every
        // contact, so the user can fix the cause or save elsewhere.
        if (!m_rolodex->SaveFile(state.CurrentFile)) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit unloaded();
}

void frmMain::ShowHelp()
{
    const QString helpFile = platform::helpFilePath("CORVANA_HOME", QStringLiteral("corvana.html"));
    QString error;
    if (!platform::HelpWindow::showHelp(helpFile, QStringLiteral("Corvana Help"), &error))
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
    setWindowTitle(DesignCaption + QStringLiteral(" - [") + programState().CurrentFile + QStringLiteral("]"));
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
    programState().CurrentFile = name;
    setOpenCaption();
    EnableApplicationCommands();
}

void frmMain::OpenFile()
{
    const QString name = chooseFileName(false);
    if (name.isEmpty())
        return;
    programState().CurrentFile = name;
    setOpenCaption();
    EnableApplicationCommands();
    loadCurrentFile();
}

void frmMain::loadCurrentFile()
{
    m_listUpdating = true;
    const bool loaded = m_rolodex->GetFile(programState().CurrentFile);
    m_listUpdating = false;
    // A load that failed half-way keeps what it read without listing it.
    m_listMirrorsCollection = loaded || m_rolodex->TotalRecords() == 0;
    if (loaded)
        showCurrentEntry();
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
    txtStat->setStatusText(QStringLiteral("Saving..."), true);
    m_rolodex->SaveFile(programState().CurrentFile);
    txtStat->setStatusText(ReadyText);
}

void frmMain::AbortChanges()
{
    if (platform::dialogs().messageBox(QStringLiteral("Are you sure that you want to abort your changes?"),
                                       QStringLiteral("Abort"), platform::MessageIcon::Question,
                                       platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    m_rolodex->EmptyCollection();
    ClearAll();
    EnableSystemCommands();
}

void frmMain::CloseFIle()
{
    mnuExit_Click();
}

void frmMain::mnuExit_Click()
{
    ProgramState &state = programState();
    if (state.NoFileOpen) {
        EndProgram();
        return;
    }
    // A file that could not be written stays open with every contact.
    if (!m_rolodex->SaveFile(state.CurrentFile))
        return;
    m_rolodex->EmptyCollection();
    ClearAll();
    EnableSystemCommands();
    frmAction launcher(this);
    launcher.exec();
    if (!launcher.programEnded())
        Timer1->start();
}

void frmMain::ShowCloneWindow()
{
    platform::showMessage(QStringLiteral("The Clone window is not available in this version."),
                          QStringLiteral("Clone"), platform::MessageIcon::Information);
}

void frmMain::ShowPreferences()
{
    platform::showMessage(QStringLiteral("The Preferences window is not available in this version."),
                          QStringLiteral("Preferences"), platform::MessageIcon::Information);
}

void frmMain::ShowPrintWindow()
{
    platform::showMessage(QStringLiteral("The Print window is not available in this version."),
                          QStringLiteral("Print"), platform::MessageIcon::Information);
}

void frmMain::applyDefaultFonts()
{
    QFont font(programSettings().DefaultFont);
    font.setPointSizeF(defaultFontSize());
    font.setBold(false);
    for (QWidget *control : m_form->controls()) {
        if (qobject_cast<FieldBox *>(control) || qobject_cast<AutoSizeLabel *>(control)
            || qobject_cast<QGroupBox *>(control) || qobject_cast<QAbstractItemView *>(control))
            control->setFont(font);
    }
    QFont bold = font;
    bold.setBold(true);
    m_labels[0]->setFont(bold);
}

void frmMain::setCommandStates(bool fileOpen)
{
    for (QAction *action : {mnuSave, mnuPrint, mnuAbort, mnuAddRecord, mnuClear, mnuSearchRecord, mnuDeleteRecord})
        action->setEnabled(fileOpen);
    for (QAction *action : {mnuNew, mnuOpen, mnuClone, mnuPreferences})
        action->setEnabled(!fileOpen);
    mnuExit->setText(fileOpen ? QStringLiteral("&Close") : QStringLiteral("E&xit"));
    for (QWidget *control : m_form->controls()) {
        if (qobject_cast<FieldBox *>(control) || qobject_cast<AutoSizeLabel *>(control)
            || qobject_cast<QGroupBox *>(control) || qobject_cast<QAbstractItemView *>(control))
            control->setEnabled(fileOpen);
    }
    applyDefaultFonts();
    programState().NoFileOpen = !fileOpen;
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
        m_fields[0]->setFocus();
    txtStat->setStatusText(TypeInText);
}

// ---------------------------------------------------------------------------
// Record editing

QString frmMain::AssignAddressValues() const
{
    QStringList texts;
    for (FieldBox *box : m_fields)
        texts << box->text();
    return texts.join(TAB);
}

void frmMain::DisplayAddress(const QString &sSTR)
{
    lstProgram->clear();
    const QString record = m_rolodex->GetAddress(sSTR);
    for (int n = 1; n <= FixedFieldCount; ++n)
        m_fields[n - 1]->setFieldText(record.isEmpty() ? QString() : Delimiter(record, TAB, qint16(n)));
    m_currentAssociations.clear();
    const qint64 count = record.isEmpty() ? 0 : DelimiterFieldCount(record, TAB);
    for (qint64 i = FixedFieldCount + 1; i <= count; i += 2) {
        const QString title = Delimiter(record, TAB, qint16(i));
        const QString path = Delimiter(record, TAB, qint16(i + 1));
        lstProgram->addItem(title);
        m_currentAssociations += TAB + title + TAB + path;
    }
    if (lstProgram->count() > 0)
        lstProgram->setCurrentRow(0);
    m_recordChanged = false;
}

void frmMain::fillNameList(const QString &highName)
{
    m_rolodex->FillListBox(*m_names, highName);
    m_listMirrorsCollection = true;
}

void frmMain::selectAndFocusEntry(int index)
{
    const bool wasUpdating = m_listUpdating;
    m_listUpdating = true;
    const QModelIndex modelIndex = m_names->index(index);
    m_names->selectionModel()->setCurrentIndex(modelIndex, QItemSelectionModel::NoUpdate);
    lstName->scrollTo(modelIndex);
    m_listUpdating = wasUpdating;
}

void frmMain::UpdateRecord()
{
    m_recordChanged = false;
    const QString name = m_fields[0]->text();
    const QString record = AssignAddressValues() + m_currentAssociations;
    // Names are stored trimmed, so a contact found under the Name box's text
    // keeps that very name: the refilled list would be the list as it stands,
    // and rebuilding a large one on every mouse move would make it stutter.
    const bool namesUnchanged = m_listMirrorsCollection && !name.isEmpty() && !m_rolodex->GetAddress(name).isEmpty();
    m_rolodex->UpdateAddress(name, record);
    m_listUpdating = true;
    if (namesUnchanged)
        m_names->clearSelection();
    else
        fillNameList(QString());
    const int index = m_names->indexOf(name);
    if (index >= 0) {
        m_names->setSelected(index, true);
        selectAndFocusEntry(index);
    }
    m_listUpdating = false;
}

void frmMain::AddNewRecord()
{
    const QString name = m_fields[0]->text();
    if (name.isEmpty()) {
        platform::showMessage(QStringLiteral("To add an entry, you must have a name."), QStringLiteral("Error"),
                              platform::MessageIcon::Critical);
        return;
    }
    m_recordChanged = false;
    if (CheckNameExists(name))
        return;
    const QString record = AssignAddressValues() + m_currentAssociations;
    m_rolodex->AddNewAddress(record);
    const QString highName = Delimiter(record, TAB, FieldName);
    m_listUpdating = true;
    fillNameList(highName);
    const int index = m_names->indexOf(highName);
    if (index >= 0)
        selectAndFocusEntry(index);
    m_listUpdating = false;
    ClearFields();
}

void frmMain::DeleteRecord()
{
    const int current = m_names->currentIndex();
    const QString entry = current >= 0 ? m_names->entry(current) : QString();
    if (platform::dialogs().messageBox(QStringLiteral("Are you sure you want to delete ") + entry.toUpper()
                                           + QStringLiteral("?"),
                                       QStringLiteral("Delete Record"), platform::MessageIcon::Question,
                                       platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    m_rolodex->DeleteAddress(entry);
    m_listUpdating = true;
    fillNameList(QString());
    m_listUpdating = false;
    ClearFields();
}

bool frmMain::CheckNameExists(const QString &sName) const
{
    const QString wanted = platform::trimSpaces(sName).toUpper();
    const int count = m_names->count();
    for (int i = 0; i < count; ++i) {
        const QString entry = m_names->entry(i);
        const QStringView trimmed = platform::trimSpaces(QStringView(entry));
        // Upper-casing never makes a text shorter, so a longer entry cannot
        // match; most others differ already in their first letter.
        if (trimmed.size() > wanted.size())
            continue;
        if (!trimmed.isEmpty() && !wanted.isEmpty() && trimmed.front().unicode() < 0x80
            && wanted.front().unicode() < 0x80 && trimmed.front().toUpper() != wanted.front())
            continue;
        if (trimmed.toString().toUpper() == wanted)
            return true;
    }
    return false;
}

void frmMain::CheckChange()
{
    if (!m_fields[0]->text().isEmpty())
        m_recordChanged = true;
}

void frmMain::ClearFields()
{
    m_currentAssociations.clear();
    lstProgram->clear();
    for (FieldBox *box : m_fields)
        box->setFieldText(QString());
    txtStat->setStatusText(ReadyText);
    if (m_fields[0]->isEnabled() && m_fields[0]->isVisible())
        m_fields[0]->setFocus();
}

void frmMain::ClearAll()
{
    m_listUpdating = true;
    m_names->clear();
    m_listUpdating = false;
    m_listMirrorsCollection = !m_rolodex || m_rolodex->TotalRecords() == 0;
    lstProgram->clear();
    ClearFields();
}

void frmMain::MoveEndText(FieldBox *box)
{
    box->deselect();
    box->end(false);
}

void frmMain::SearchRecord()
{
    {
        frmSearch search(this);
        search.exec();
    }
    // Cancel keeps the last confirmed search, which is then repeated.
    const ProgramState &state = programState();
    if (state.SearchText.isEmpty() || !m_rolodex)
        return;
    const QStringList texts = state.SearchGlobal ? namesInSearchResult(m_rolodex->GlobalSearch(state.SearchText))
                                                 : QStringList{state.SearchText};
    // One selection of runs, replacing the old one in a single step: a hit
    // in every other row of a large list stays one call, and the current
    // entry, which Delete and a click act on, is left where it was.
    QItemSelection selection;
    for (const auto &[first, last] : rowsContaining(*m_names, texts))
        selection.append(QItemSelectionRange(m_names->index(first), m_names->index(last)));
    m_listUpdating = true;
    m_names->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_listUpdating = false;
}

void frmMain::mnuSearchRecord_Click()
{
    if (m_recordChanged)
        UpdateRecord();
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
    if (m_recordChanged)
        UpdateRecord();
}

void frmMain::fmeCompany_MouseMove(const QPoint &position)
{
    if (fmeCompany->childAt(position))
        return;
    txtStat->setStatusText(ReadyText);
    if (m_recordChanged)
        UpdateRecord();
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
        SearchRecord();
        break;
    case 5:
        DeleteRecord();
        break;
    case 6:
        ShowPrintWindow();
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
    for (QWidget *control : m_form->controls())
        members << control;
    members << Timer1;
    for (QAction *entry : std::as_const(m_menuEntries))
        members << entry;
    // The controls still stand where the table put them, so they are
    // recorded against the design size even if the desktop has already
    // given the window another one.
    const QSize designSize(platform::twipsToPixels(DesignWidth), platform::twipsToPixels(DesignHeight));
    m_geometry.InitResize(members, designSize, programSettings().DefaultFont, {Toolbar1, txtStat});
    ActiveResize();
    mnuProgramit->menuAction()->setVisible(false);
}

void frmMain::ActiveResize()
{
    if (m_geometry.isRecorded()) {
        m_client->setUpdatesEnabled(false);
        m_geometry.ActiveResize(m_client->size());
        m_client->setUpdatesEnabled(true);
    }
    mnuAutodial->menuAction()->setVisible(false);
    dockBars();
}

void frmMain::dockBars()
{
    const int width = m_client->width();
    Toolbar1->setGeometry(0, 0, width, platform::twipsToPixels(ToolbarHeight));
    const int statusHeight = platform::twipsToPixels(StatusBarHeight);
    txtStat->setGeometry(0, m_client->height() - statusHeight, width, statusHeight);
}

void frmMain::ReadIniLabels()
{
    for (int i = 0; i < FixedFieldCount; ++i)
        m_labels[i]->setCaption(ReadIniString(QStringLiteral("Settings"), QStringLiteral("Field%1").arg(i + 1)));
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
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_client) {
            ActiveResize();
            mnuProgramit->menuAction()->setVisible(false);
        }
        break;
    case QEvent::MouseMove:
        if (watched == lstName || watched == lstName->viewport())
            lstName_MouseMove();
        else if (watched == fmeCompany)
            fmeCompany_MouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::KeyPress: {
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

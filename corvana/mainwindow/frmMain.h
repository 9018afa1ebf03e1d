#pragma once

#include "platform/ControlGeometry.h"
#include "platform/WindowBuilder.h"

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStyle>
#include <memory>
#include <span>

class ContactPanel;
class FieldBox;
class NameListModel;
class OpenFileGuard;
class ProgramMenuArray;
class StatusPanel;
class clsRolodex;
class frmAction;
struct CorvanaSession;
struct ScreenContents;
struct TabularHeadings;
class QAction;
class QGroupBox;
class QKeyEvent;
class QListView;
class QListWidget;
class QMenu;
class QMouseEvent;
class QPushButton;
class QTimer;
class QToolBar;

// Corvana's main window: the contact panel, the name list of the open
// rolodex file, the associations list, the menus, toolbar and status bar.
// It owns the collection; the program-wide values live in the session,
// which it hands on to the windows it opens and into which it writes what
// their dialogs return.
// The constructor builds it; Start() runs the start-up (settings, launcher
// or the file of the command line), and main() calls it from the event
// loop.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `commandLine` is the whole argument text; when it is not empty it is
    // the rolodex file to open, otherwise the launcher asks what to do.
    // `session` (not owned) must outlive the window.
    frmMain(CorvanaSession &session, const QString &commandLine, QWidget *parent = nullptr);
    ~frmMain() override;

    // Start-up and lifecycle
    void Start();
    void ReadIniFile();
    void Initialize();
    void ShowHelp();

    // File commands
    void NewFile();
    void OpenFile();
    void CloseFIle();
    void SaveNow();
    void AbortChanges();
    void EnableSystemCommands();
    void EnableApplicationCommands();
    // A cancelled window leaves the main window as it was.
    void ShowCloneWindow();
    // Windows that come with later versions.
    void ShowPreferences();

    // Contacts from and to other address books (frmMainExchange.cpp): the
    // import preview's and the duplicate window's changes are unsaved
    // changes, which Abort Changes drops.
    void ImportContacts();
    void ExportContacts();
    void FindDuplicates();

    // Record editing
    void ClearFields();
    void ClearAll();
    QString AssignAddressValues() const;
    void DisplayAddress(const QString &sSTR);
    void UpdateRecord();
    // The one rule for the contact on screen: when it was edited since it
    // was shown or last written back, UpdateRecord puts it into the
    // collection. Everything that reads or saves the collection, and every
    // way of reaching for another name, runs it first; only Clear, Delete
    // and Abort Changes drop the edits.
    void writeBackShownContact();
    void AddNewRecord();
    void DeleteRecord();
    bool CheckNameExists(const QString &sName) const;
    void SearchRecord();

    // Autodial: offers the number of `txtBox` in the pop-up menu at
    // `globalPosition` (the mouse position).
    void autoDial(FieldBox *txtBox, const QPoint &globalPosition);
    // Associated files (frmMainAssociations.cpp)
    void AssociateProgram(qint16 index);
    void ChangeAssocTitle();
    void DeleteAssocTitle();

    // Layout
    void InitResize();
    void ActiveResize();
    void ReadIniLabels();
    void MouseHour();
    void MouseArrow();

    bool RecordChanged() const;
    const QString &CurrentAssociations() const;
    clsRolodex *rolodex() const { return m_rolodex.get(); }
    NameListModel *nameList() const { return m_names; }
    const platform::ControlGeometry &controlGeometry() const { return m_geometry; }
    // The area the controls are laid out in (below the menu bar).
    QWidget *clientArea() const { return m_client; }
    FieldBox *field(int fieldNumber) const;

    // Printing: gathers the print request (the collection, the name list,
    // the telephone captions, the field area, the default font, the Print
    // button's picture) and shows the print window with it.
    void PrintRecord();
    ScreenContents ScreenFormatContents() const;
    TabularHeadings TelephoneCaptions() const;

    // The field labels' captions of the design, fields 1 to 14.
    static QStringList designFieldCaptions();

    // The design size of the client area, in twips.
    static constexpr int DesignWidth = 9150;
    static constexpr int DesignHeight = 6375;

signals:
    // The window was closed and let go: the program is to end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    // One entry of the menu bar: a menu of the bar (no `menu`), or an item
    // of `menu`; the caption "-" makes a separator.
    struct MenuRow {
        const char *name;
        const char *menu;
        const char *caption;
        const char *shortcut; // portable key text ("Ctrl+O", "F2"), or nullptr
        void (frmMain::*handler)();
    };
    // One button of the toolbar: its caption and picture, the theme's
    // picture or, where the theme has none, the style's.
    struct ToolbarButton {
        const char *caption;
        const char *themeIcon;
        QStyle::StandardPixmap fallback; // SP_CustomBase: a printer drawn here
    };
    // The window's tables (frmMainControls.cpp).
    static std::span<const platform::ControlRow> controlTable();
    static std::span<const MenuRow> menuTable();
    static std::span<const ToolbarButton> toolbarTable();

    void buildMenus();
    void buildToolbar();
    void connectControls();
    void connectAutodial();
    QAction *menuItem(const char *name) const;
    void dockBars();
    void applyDefaultFonts();
    void setCommandStates(bool fileOpen);
    // Ends the program through the unload; nothing is open to save.
    void EndProgram();
    QString chooseFileName(bool forNewFile);
    // The launcher's file and action become the session's.
    void takeLauncherChoice(const frmAction &launcher);
    // Reads the current file under the hourglass. The window keeps painting
    // during a long load; closing it meanwhile waits for the end.
    void loadCurrentFile();
    void createRolodex();
    // Saves the collection to the current file through the guard, which
    // asks first when another program changed it; false when nothing was
    // written. A file saved under another name becomes the current one.
    bool saveCurrentFile();
    // The file is no longer open: contacts, lists and lock go.
    void closeCurrentFile();
    void showReloadedContacts();
    void showCurrentEntry();
    void selectAndFocusEntry(int index);
    void fillNameList(const QString &highName);
    // After a contact was added, renamed or deleted: the name list shows the
    // change with nothing current and only the entries named `highName`
    // selected.
    void showChangedNames(const QString &highName);
    void setOpenCaption();

    void Timer1_Timer();
    void Toolbar1_ButtonClick(int position);
    void cmdTAB_Click();
    void lstName_Click();
    void lstName_MouseMove();
    void lstName_KeyDown();
    void fmeCompany_MouseMove(const QPoint &position);
    void mnuSearchRecord_Click();
    void mnuExit_Click();
    void mnuDial_Click();
    // The associations list and its frame; true when the event was used.
    bool lstProgram_MouseDown(QMouseEvent *event);
    bool fmeProgram_MouseDown(QMouseEvent *event);
    void lstProgram_MouseMove();
    void fmeProgram_MouseMove(const QPoint &position);
    void lstProgram_DblClick();
    // Enter or Space in the associations list opens the chosen file.
    bool lstProgram_KeyDown(QKeyEvent *event);

    // The keyboard's way to the pop-up menus (frmMainKeyboard.cpp): the
    // context-menu key and Shift+F10 open what a right click opens.
    bool keyboardContextMenu(QObject *watched, QEvent *event);
    void lstProgram_ContextKey(const QPoint &globalPosition);
    void showTelephoneMenu(const QPoint &globalPosition);
    // Puts the number of `txtBox` on the Dial entry.
    void offerNumber(FieldBox *txtBox);

    CorvanaSession &m_session;
    QString m_commandLine;
    QWidget *m_client;
    platform::WindowBuilder m_controls;
    ContactPanel *m_panel = nullptr;
    QGroupBox *fmeCompany = nullptr;
    QListView *lstName = nullptr;
    QListWidget *lstProgram = nullptr;
    QGroupBox *fmeProgram = nullptr;
    QPushButton *cmdTAB = nullptr;
    QToolBar *Toolbar1 = nullptr;
    StatusPanel *txtStat = nullptr;
    QTimer *Timer1 = nullptr;

    QHash<QString, QMenu *> m_menus;
    QHash<QString, QAction *> m_menuItems;
    // Every menu entry, in menu order: the layout shows them all.
    QList<QAction *> m_menuEntries;
    QMenu *mnuAssocProg = nullptr;
    QMenu *mnuProgramit = nullptr;
    QMenu *mnuAutodial = nullptr;
    ProgramMenuArray *mnuProgram = nullptr;

    // The captions and boxes whose right click offers a number to dial, with
    // the box whose number they offer; the captions the focus follows the
    // mouse over, with their boxes; the number the dial menu offers.
    QHash<QObject *, FieldBox *> m_dialOffers;
    QHash<QObject *, FieldBox *> m_focusLabels;
    QString m_offeredNumber;

    NameListModel *m_names = nullptr;
    std::unique_ptr<clsRolodex> m_rolodex;
    // Declared after the collection it guards, so it goes first.
    std::unique_ptr<OpenFileGuard> m_fileGuard;
    platform::ControlGeometry m_geometry;
    bool m_loading = false;
    bool m_closeWhenLoaded = false;
};

#pragma once

#include "platform/ControlGeometry.h"

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>

class FieldBox;
class AutoSizeLabel;
class FormBuilder;
class NameListModel;
class ProgramMenuArray;
class StatusPanel;
class clsRolodex;
class QAction;
class QGroupBox;
class QListView;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;

// Corvana's main window: the contact panel, the name list of the open
// rolodex file, the associations list, the menus, toolbar and status bar.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // `commandLine` is the whole argument text; when it is not empty it is
    // the rolodex file to open, otherwise the launcher asks what to do.
    explicit frmMain(const QString &commandLine, QWidget *parent = nullptr);
    ~frmMain() override;

    // Start-up and lifecycle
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
    // Windows that come with later versions; a cancelled window leaves the
    // main window as it was.
    void ShowCloneWindow();
    void ShowPreferences();
    void ShowPrintWindow();

    // Record editing
    void ClearFields();
    void ClearAll();
    QString AssignAddressValues() const;
    void DisplayAddress(const QString &sSTR);
    void UpdateRecord();
    void AddNewRecord();
    void DeleteRecord();
    bool CheckNameExists(const QString &sName) const;
    void CheckChange();
    void MoveEndText(FieldBox *box);
    void SearchRecord();

    // Layout
    void InitResize();
    void ActiveResize();
    void ReadIniLabels();
    void MouseHour();
    void MouseArrow();

    bool RecordChanged() const { return m_recordChanged; }
    const QString &CurrentAssociations() const { return m_currentAssociations; }
    clsRolodex *rolodex() const { return m_rolodex.get(); }
    NameListModel *nameList() const { return m_names; }
    const platform::ControlGeometry &controlGeometry() const { return m_geometry; }
    // The area the controls are laid out in (below the menu bar).
    QWidget *clientArea() const { return m_client; }
    FieldBox *field(int fieldNumber) const { return m_fields.at(fieldNumber - 1); }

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
    void buildMenus();
    void buildToolbar();
    void connectControls();
    void dockBars();
    void applyDefaultFonts();
    void setCommandStates(bool fileOpen);
    QString chooseFileName(bool forNewFile);
    void loadCurrentFile();
    void showCurrentEntry();
    void selectAndFocusEntry(int index);
    void fillNameList(const QString &highName);
    void setOpenCaption();

    void Timer1_Timer();
    void Toolbar1_ButtonClick(int position);
    void cmdTAB_Click();
    void lstName_Click();
    void lstName_MouseMove();
    void fmeCompany_MouseMove(const QPoint &position);
    void mnuSearchRecord_Click();
    void mnuExit_Click();

    QString m_commandLine;
    std::unique_ptr<FormBuilder> m_form;
    QWidget *m_client = nullptr;
    std::array<FieldBox *, 14> m_fields{};
    std::array<AutoSizeLabel *, 14> m_labels{};
    QGroupBox *fmeCompany = nullptr;
    QGroupBox *fmeRolodex = nullptr;
    QGroupBox *fmeProgram = nullptr;
    QListView *lstName = nullptr;
    QListWidget *lstProgram = nullptr;
    QPushButton *cmdTAB = nullptr;
    QToolBar *Toolbar1 = nullptr;
    StatusPanel *txtStat = nullptr;
    QTimer *Timer1 = nullptr;

    QMenu *mnuFile = nullptr;
    QMenu *mnuRecord = nullptr;
    QMenu *mnuAssocProg = nullptr;
    QMenu *mnuProgramit = nullptr;
    QMenu *mnuAutodial = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuNew = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuClone = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuPrint = nullptr;
    QAction *mnuPreferences = nullptr;
    QAction *mnuAbort = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuAddRecord = nullptr;
    QAction *mnuClear = nullptr;
    QAction *mnuDeleteRecord = nullptr;
    QAction *mnuSearchRecord = nullptr;
    QAction *mnuHelpContents = nullptr;
    ProgramMenuArray *mnuProgram = nullptr;
    QList<QAction *> m_menuEntries;

    NameListModel *m_names = nullptr;
    std::unique_ptr<clsRolodex> m_rolodex;
    platform::ControlGeometry m_geometry;
    QString m_currentAssociations;
    bool m_recordChanged = false;
    // Set while the program itself changes the name list, so only the
    // user's own choice of an entry shows a contact.
    bool m_listUpdating = false;
    // False while the collection holds contacts the name list does not show.
    bool m_listMirrorsCollection = true;
};

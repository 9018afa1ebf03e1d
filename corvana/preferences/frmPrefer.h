#pragma once

#include "corvana/settings/Settings.h"
#include "platform/Dialogs.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <span>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QTabWidget;

// The preferences: the programs associated files are opened with, whether
// the main window minimises itself when it starts one, the default font and
// size, the fourteen field descriptions and the modem's port. Programs are
// stored the moment Add or Update is pressed; everything else when Close
// (or Esc) is pressed, which accepts the window: the main window then opens
// the current file. The close box leaves without storing anything more and
// puts back the settings that were in force when the window opened (a font
// chosen here is in force at once).
class frmPrefer : public QDialog {
    Q_OBJECT
public:
    // `settings` are the program's, which the window changes in place.
    explicit frmPrefer(ProgramSettings &settings, QWidget *parent = nullptr);
    ~frmPrefer() override;

    void FillFontListBox();
    void SelectActiveFont();
    void ChangeFont();
    void FillFieldsDesc();
    // Stores the field captions; what could not be stored is added to
    // `problems`.
    void SaveFieldsDesc(SettingsProblems &problems);
    void FillCommPortList();

    // What the Locate button asks the file dialog for.
    static platform::OpenFileRequest locateRequest(const QString &currentPath);

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 6240;
    static constexpr int DesignHeight = 4545;
    // The tab the window opens on: "Associated Programs".
    static constexpr int OpeningTab = 1;
    static constexpr int FieldCount = 14;

public slots:
    // The close box: nothing is stored, and what was in force before the
    // window opened is in force again.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmPreferControls.cpp
    static const platform::ControlFactory &controlFactory();     // frmPreferControls.cpp

    void placePagesBelowTabs();
    void orderProgramsTab();
    void Form_Load();
    void FillProgramList();
    void setFontSizeCaption(const QString &caption);
    void Slider1_Scroll(int value);
    void lstPrograms_Click();
    void cmdLocate_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    // Stores program `n`'s title and path from the two boxes.
    void saveProgram(int n);
    void cmdOK_Click();
    QLineEdit *txtField(int n) const;

    ProgramSettings &m_settings;
    // The settings as they were when the window opened.
    const ProgramSettings m_settingsAtOpening;
    platform::WindowBuilder m_controls;
    QTabWidget *ssTab;
    QListWidget *lstFont;
    QLabel *lblFont;
    QLabel *lblFontSize;
    QSlider *Slider1;
    QListWidget *lstPrograms;
    QLineEdit *txtTitle;
    QLineEdit *txtLocation;
    QCheckBox *chkMinimize;
    QListWidget *lstComm;
};

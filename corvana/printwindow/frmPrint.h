#pragma once

#include "corvana/print/Printout.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <memory>
#include <span>

class QPushButton;
class QRadioButton;
class clsRolodex;
class frmMain;

namespace platform {
class Printer;
}

// Chooses which contacts to print (the one on screen, the selected ones or
// all) and in which format (label sheets, a table, a picture of the screen),
// then prints them. It borrows the main window's collection and reads its
// name list, its selection and its field area; it holds no contacts of its
// own. The window is made anew for every printout.
class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(frmMain &mainWindow);
    ~frmPrint() override;

    // The collection the printouts fetch the contacts from; it must outlive
    // the window.
    void SetAddressObj(const clsRolodex *rolodex);
    // Proposes "Selected" when two or more names are selected in the main
    // window, else "All"; "Current" is not available.
    void AdjustSelection();

    void Labels();
    void Tabular();
    void ScreenFormat();

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 5580;
    static constexpr int DesignHeight = 3885;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmPrintControls.cpp

    void Form_Load();
    void OptLabels_Click();
    void optTabular_Click();
    void OptScreen_Click();
    void cmdPrint_Click();

    PrintScope scope() const;
    static std::unique_ptr<platform::Printer> startRun();

    frmMain &m_main;
    const clsRolodex *m_rolodex = nullptr;
    platform::WindowBuilder m_controls;
    QPushButton *cmdPrint = nullptr;
    QRadioButton *OptCurrent = nullptr;
    QRadioButton *OptSelected = nullptr;
    QRadioButton *OptAll = nullptr;
    QRadioButton *OptLabels = nullptr;
    QRadioButton *optTabular = nullptr;
    QRadioButton *OptScreen = nullptr;
};

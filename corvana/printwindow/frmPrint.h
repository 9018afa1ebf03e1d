#pragma once

#include "corvana/print/Printout.h"
#include "corvana/printwindow/PrintRequest.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <memory>
#include <span>

class QPushButton;
class QRadioButton;

namespace platform {
class Printer;
}

// Chooses which contacts to print (the one on screen, the selected ones or
// all) and in which format (label sheets, a table, a picture of the screen),
// then prints them from what the request holds: the window that opens it
// gathers that, and the print window knows nothing of it beyond. It holds
// no contacts of its own. The window is made anew for every printout.
class frmPrint : public QDialog {
    Q_OBJECT
public:
    frmPrint(PrintRequest request, QWidget *parent);
    ~frmPrint() override;

    // Proposes "Selected" when two or more names of the request's list are
    // selected, else "All"; "Current" is not available.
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
    // Asks for the listing's title, proposing the one used last, and
    // remembers the answer; a cancelled prompt gives the empty title.
    QString askForTitle();

    const PrintRequest m_request;
    platform::WindowBuilder m_controls;
    QPushButton *cmdPrint = nullptr;
    QRadioButton *OptCurrent = nullptr;
    QRadioButton *OptSelected = nullptr;
    QRadioButton *OptAll = nullptr;
    QRadioButton *OptLabels = nullptr;
    QRadioButton *optTabular = nullptr;
    QRadioButton *OptScreen = nullptr;
};

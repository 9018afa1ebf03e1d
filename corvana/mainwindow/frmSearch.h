#pragma once

#include "platform/WindowBuilder.h"

#include <QDialog>
#include <span>

// Asks for the text of a search and whether it looks through all fields.
// OK keeps both as the program's last search; Cancel, Esc and the close
// box keep the previous one. The window is made anew for every search, so it
// always opens empty with "Global" ticked.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 4515;
    static constexpr int DesignHeight = 1410;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmSearchControls.cpp

    void Form_Load();
    void cmdOK_Click();

    platform::WindowBuilder m_controls;
};

#pragma once

#include "platform/WindowBuilder.h"

#include <QDialog>
#include <QString>
#include <span>

// Asks for the text of a search and whether it looks through all fields.
// OK accepts the window with both, which the main window keeps as the last
// search; Cancel, Esc and the close box reject it. The window is made anew for every search, so it
// always opens empty with "Global" ticked.
class frmSearch : public QDialog {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

    // What the user confirmed with OK.
    const QString &searchText() const { return m_searchText; }
    bool searchGlobal() const { return m_searchGlobal; }

    // The inner size of the design, in twips.
    static constexpr int DesignWidth = 4515;
    static constexpr int DesignHeight = 1410;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmSearchControls.cpp

    void Form_Load();
    void cmdOK_Click();

    platform::WindowBuilder m_controls;
    QString m_searchText;
    bool m_searchGlobal = false;
};

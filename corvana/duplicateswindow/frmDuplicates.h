#pragma once

#include "corvana/duplicateswindow/DuplicatesRequest.h"
#include "corvana/exchange/ContactMerge.h"
#include "corvana/exchange/DuplicateFinder.h"
#include "platform/WindowBuilder.h"

#include <QDialog>
#include <span>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;

// Lists the groups of contacts that may be one person; the group chosen is
// shown side by side, a column for each contact, and the user ticks, field
// by field, the value the merged contact keeps. Merge plans the merge of the
// group on the window's own copy of the contacts, so the next groups follow
// it; nothing in the collection changes here. The main window makes the
// merges (merges()) once the window has closed, as unsaved changes.
class frmDuplicates : public QDialog {
    Q_OBJECT
public:
    frmDuplicates(DuplicatesRequest request, QWidget *parent);
    ~frmDuplicates() override;

    // The merges chosen, in the order they are to be made.
    const QList<MergePlan> &merges() const { return m_merges; }

    static constexpr int DesignWidth = 10200;
    static constexpr int DesignHeight = 6240;

private:
    static std::span<const platform::ControlRow> controlTable(); // frmDuplicatesControls.cpp

    void findGroups();
    void showGroup(int group);
    // A value ticked: the other values of its field are unticked.
    void valueTicked(int row, int column);
    void cmdMerge_Click();
    MergeChoice choice() const;

    DuplicatesRequest m_request;
    platform::WindowBuilder m_controls;
    QStringList m_records; // the collection as the merges so far leave it
    QList<DuplicateGroup> m_groups;
    QList<MergePlan> m_merges;
    bool m_ticking = false;
    QListWidget *lstGroups = nullptr;
    QTableWidget *grdGroup = nullptr;
    QCheckBox *chkComment = nullptr;
    QPushButton *cmdMerge = nullptr;
};

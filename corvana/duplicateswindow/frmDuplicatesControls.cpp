/*
 * Lists the duplicates window's fixed controls, one row each. A row gives the control's name, its
 * kind, its container (null for the window), its left, top, width and height, and its caption,
 * where & marks the access key.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/duplicateswindow/frmDuplicates.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmDuplicates::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"fraGroups", ControlKind::Frame, nullptr, 120, 120, 3000, 5460, "Possible duplicates"},
        {"lstGroups", ControlKind::ListBox, "fraGroups", 120, 270, 2760, 5070, nullptr},
        {"fraGroup", ControlKind::Frame, nullptr, 3240, 120, 6840, 5460, "Tick the value the merged contact keeps"},
        {"chkComment", ControlKind::CheckBox, nullptr, 3240, 5700, 4200, 285, "A&ppend values not kept to Comment"},
        {"cmdMerge", ControlKind::Button, nullptr, 7620, 5700, 1155, 375, "&Merge"},
        {"cmdClose", ControlKind::Button, nullptr, 8925, 5700, 1155, 375, "Close"},
    };
    // The array is static, so the returned span stays valid after the call.
    return controls;
}

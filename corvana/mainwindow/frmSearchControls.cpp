/*
 * Lists the Search dialog's controls, each as a name, kind, container, place and size, and
 * caption, which the dialog's WindowBuilder adds in one pass.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/frmSearch.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmSearch::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"Frame1", ControlKind::Frame, nullptr, 120, 150, 3225, 1155, ""},
        {"txtSearch", CorvanaKind::FieldBox, "Frame1", 210, 360, 2535, 345, ""},
        {"chkGlobal", ControlKind::CheckBox, "Frame1", 210, 810, 1095, 285, "Global"},
        {"cmdOK", ControlKind::Button, nullptr, 3510, 240, 945, 345, "OK"},
        {"cmdCancel", ControlKind::Button, nullptr, 3510, 630, 945, 345, "Cancel"},
    };
    // The array is static, so the span stays valid after the call returns.
    return controls;
}

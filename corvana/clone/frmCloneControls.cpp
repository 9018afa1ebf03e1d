/*
 * Lays out the copy dialog: a frame holding the source and target rows, each with a label, a box
 * and a browse button, plus OK and Cancel beside it. The constructor finds the controls by these
 * names.
 */
#include "corvana/clone/frmClone.h"
#include "corvana/controls/CorvanaControls.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmClone::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"Frame1", ControlKind::Frame, nullptr, 120, 90, 4935, 1635, ""},
        {"Label1", ControlKind::Label, "Frame1", 210, 240, 885, 285, "Source file"},
        {"txtSource", ControlKind::TextBox, "Frame1", 210, 450, 4005, 285, ""},
        {"cmdBrowse1", ControlKind::Button, "Frame1", 4260, 450, 285, 285, "..."},
        {"Label2", ControlKind::Label, "Frame1", 210, 840, 885, 285, "Target file"},
        {"txtTarget", ControlKind::TextBox, "Frame1", 210, 1050, 4005, 285, ""},
        {"cmdBrowse2", ControlKind::Button, "Frame1", 4260, 1050, 285, 285, "..."},
        {"cmdOK", ControlKind::Button, nullptr, 5310, 240, 1035, 345, "OK"},
        {"cmdCancel", ControlKind::Button, nullptr, 5310, 660, 1035, 345, "Cancel"},
    };
    return controls;
}

/*
 * The launcher's controls as rows: a frame, then the four picture buttons for the start-up
 * actions, the "Last file" label with the Stat button under it, and the exit button, each placed
 * in twips inside the frame.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/frmAction.h"

using platform::ControlKind;
using platform::ControlRow;

// The rows live in a function-local static array, so the span handed back stays valid for the
// whole run.
std::span<const ControlRow> frmAction::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"Frame1", ControlKind::Frame, nullptr, 60, 30, 6675, 1785, "Action"},
        {"cmdCreate", CorvanaKind::PictureButton, "Frame1", 150, 270, 1425, 885, "&Create New File"},
        {"cmdOpen", CorvanaKind::PictureButton, "Frame1", 1830, 270, 1425, 885, "&Open Existing File"},
        {"cmdClone", CorvanaKind::PictureButton, "Frame1", 3480, 270, 1425, 885, "&Clone Existing File"},
        {"cmdSet", CorvanaKind::PictureButton, "Frame1", 5130, 270, 1425, 885, "&Set Preferences"},
        {"Stat", ControlKind::Button, "Frame1", 180, 1320, 4725, 315, "(None)"},
        {"Label1", CorvanaKind::AutoSizeLabel, "Frame1", 150, 1200, 0, 0, "Last file"},
        {"cmdQuit", ControlKind::Button, "Frame1", 5190, 1350, 1395, 315, "E&xit Program"},
    };
    // The array converts to a span covering all eight rows.
    return controls;
}

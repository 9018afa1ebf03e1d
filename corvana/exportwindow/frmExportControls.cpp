/*
 * Lists every control of the export window as rows for the window builder: name, kind, containing
 * control, left, top, width, height and caption. The "Contacts" frame holds the two scope options
 * and the "Format" frame holds the three format options. The constructor finds controls by these
 * names, so a renamed row must be renamed there too.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/exportwindow/frmExport.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmExport::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"fraScope", ControlKind::Frame, nullptr, 120, 120, 2640, 1170, "Contacts"},
        {"OptSelected", ControlKind::Option, "fraScope", 240, 330, 2200, 285, "&Selected"},
        {"OptAll", ControlKind::Option, "fraScope", 240, 720, 2200, 285, "A&ll"},
        {"fraFormat", ControlKind::Frame, nullptr, 120, 1410, 2640, 1560, "Format"},
        {"optVCard3", ControlKind::Option, "fraFormat", 240, 330, 2200, 285, "vCard &3.0"},
        {"optVCard4", ControlKind::Option, "fraFormat", 240, 720, 2200, 285, "vCard &4.0"},
        {"optCsv", ControlKind::Option, "fraFormat", 240, 1110, 2200, 285, "&CSV"},
        {"cmdExport", ControlKind::Button, nullptr, 2940, 210, 1155, 375, "&Export..."},
        {"cmdCancel", ControlKind::Button, nullptr, 2940, 660, 1155, 375, "Cancel"},
    };
    // The array is static, so the returned span stays valid after the call.
    return controls;
}

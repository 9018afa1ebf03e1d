/*
 * Lists the import window's controls for the window builder, as name, kind, containing control,
 * place, size and caption. lblFile and lblCount start empty: the constructor writes the file name,
 * and showPreview writes the count. The mapping frame has no rows inside it, because the
 * constructor adds the grid there. The three policy options share the existing-names frame with
 * its list. The constructor looks controls up by these names.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/importwindow/frmImport.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmImport::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"lblFile", ControlKind::Label, nullptr, 120, 120, 9360, 255, ""},
        {"lblCount", ControlKind::Label, nullptr, 120, 405, 9360, 255, ""},
        {"fraMapping", ControlKind::Frame, nullptr, 120, 720, 5400, 3300, "Mapping"},
        {"fraComment", ControlKind::Frame, nullptr, 5640, 720, 3840, 3300, "Appended to Comment"},
        {"lstComment", ControlKind::ListBox, "fraComment", 120, 270, 3600, 2910, nullptr},
        {"fraExisting", ControlKind::Frame, nullptr, 120, 4110, 5400, 2040, "Names already in the rolodex"},
        {"lstExisting", ControlKind::ListBox, "fraExisting", 120, 270, 2700, 1650, nullptr},
        {"optSkip", ControlKind::Option, "fraExisting", 2940, 300, 2400, 285, "&Skip them"},
        {"optAddSecond", ControlKind::Option, "fraExisting", 2940, 660, 2400, 285, "&Add a second contact"},
        {"optFillEmpty", ControlKind::Option, "fraExisting", 2940, 1020, 2400, 285, "&Fill only empty fields"},
        {"fraProblems", ControlKind::Frame, nullptr, 5640, 4110, 3840, 2040, "Left out (could not be read)"},
        {"lstProblems", ControlKind::ListBox, "fraProblems", 120, 270, 3600, 1650, nullptr},
        {"cmdImport", ControlKind::Button, nullptr, 7080, 6300, 1155, 375, "&Import"},
        {"cmdCancel", ControlKind::Button, nullptr, 8325, 6300, 1155, 375, "Cancel"},
    };
    // The array is static, so the span outlives the call.
    return controls;
}

/*
 * Describes the preferences window's controls as data and supplies the factory that turns their
 * kinds into widgets. Each row of the table names a control, its kind, the name of its container,
 * its left, top, width and height in twips, and its caption or text. Every container is listed
 * above the rows placed in it. The factory is the shared Corvana set of kinds plus one kind for
 * the font-size slider. Both functions hand out the same static object on every call.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/preferences/frmPrefer.h"

#include <QSlider>

using platform::ControlKind;
using platform::ControlRow;

namespace {

// Slider1's row names this kind, and only this file's factory adds it.
constexpr ControlKind Slider{"Slider"}; // horizontal QSlider

} // namespace

// Built once, on the first call, and kept for the life of the program; a function-local static is
// initialised only once, even when several threads call at the same time.
const platform::ControlFactory &frmPrefer::controlFactory()
{
    static const platform::ControlFactory factory = [] {
        // A local ControlFactory is filled from the shared kinds, so adding the slider changes
        // only this window's set.
        platform::ControlFactory kinds = corvanaControls();
        // The row is not read, so every Slider row gives the same horizontal slider; its range and
        // position have to be set after it is built.
        kinds.add(Slider, [](const ControlRow &, QWidget *container) {
            auto *slider = new QSlider(Qt::Horizontal, container);
            // Ticks under the groove show the steps while the size is dragged.
            slider->setTickPosition(QSlider::TicksBelow);
            return slider;
        });
        return kinds;
    }();
    return factory;
}

std::span<const ControlRow> frmPrefer::controlTable()
{
    // Places in twips, relative to the container; the places on the tabs
    // count from the tab control's top-left corner, tab strip included.
    static const ControlRow controls[] = {
        {"cmdOK", ControlKind::Button, nullptr, 5025, 4170, 1065, 345, "Close"},
        {"ssTab", ControlKind::TabControl, nullptr, 150, 180, 5955, 3945, nullptr},
        {"ssTab.Tab(0)", ControlKind::TabPage, "ssTab", 0, 0, 0, 0, "Fonts"},
        {"ssTab.Tab(1)", ControlKind::TabPage, "ssTab", 0, 0, 0, 0, "Associated Programs"},
        {"ssTab.Tab(2)", ControlKind::TabPage, "ssTab", 0, 0, 0, 0, "Settings"},
        {"ssTab.Tab(3)", ControlKind::TabPage, "ssTab", 0, 0, 0, 0, "Autodial"},

        {"fmeLanguage", ControlKind::Frame, "ssTab.Tab(0)", 120, 480, 4485, 2475, "Default font"},
        {"lstFont", ControlKind::ListBox, "fmeLanguage", 210, 420, 3975, 1740, nullptr},
        {"Frame1", ControlKind::Frame, "ssTab.Tab(0)", 120, 3060, 4485, 615, ""},
        {"lblFont", ControlKind::Label, "Frame1", 105, 150, 4275, 420, "This is a sample of the selected font."},
        {"Frame3", ControlKind::Frame, "ssTab.Tab(0)", 4770, 1980, 915, 585, "Font size"},
        {"lblFontSize", ControlKind::Label, "Frame3", 60, 240, 795, 285, "8"},
        {"Slider1", Slider, "ssTab.Tab(0)", 4680, 2700, 1095, 285, nullptr},

        {"fmePrograms", ControlKind::Frame, "ssTab.Tab(1)", 120, 480, 5565, 3165, "Programs"},
        {"lstPrograms", ControlKind::ListBox, "fmePrograms", 180, 300, 5175, 1320, nullptr},
        {"lblTitle", ControlKind::Label, "fmePrograms", 180, 1665, 1815, 210, "Title"},
        {"txtTitle", ControlKind::TextBox, "fmePrograms", 180, 1890, 3705, 345, ""},
        {"cmdAdd", ControlKind::Button, "fmePrograms", 3930, 1890, 585, 345, "&Add"},
        {"cmdUpdate", ControlKind::Button, "fmePrograms", 4530, 1890, 855, 345, "&Update"},
        {"lblLocation", ControlKind::Label, "fmePrograms", 180, 2295, 1815, 210, "Path \\ Filename"},
        {"txtLocation", ControlKind::TextBox, "fmePrograms", 180, 2520, 3705, 345, ""},
        {"cmdLocate", ControlKind::Button, "fmePrograms", 3930, 2550, 1425, 315, "&Locate"},
        {"chkMinimize", ControlKind::CheckBox, "ssTab.Tab(1)", 120, 3660, 3195, 225, "Minimize program on execution"},

        {"Frame2", ControlKind::Frame, "ssTab.Tab(2)", 90, 480, 5715, 3195, "Field descriptions"},
        {"lblField(1)", ControlKind::Label, "Frame2", 120, 525, 555, 225, "Field 1"},
        {"txtField(1)", ControlKind::TextBox, "Frame2", 700, 480, 2025, 315, ""},
        {"lblField(2)", ControlKind::Label, "Frame2", 120, 885, 555, 225, "Field 2"},
        {"txtField(2)", ControlKind::TextBox, "Frame2", 700, 840, 2025, 315, ""},
        {"lblField(3)", ControlKind::Label, "Frame2", 120, 1245, 555, 225, "Field 3"},
        {"txtField(3)", ControlKind::TextBox, "Frame2", 700, 1200, 2025, 315, ""},
        {"lblField(4)", ControlKind::Label, "Frame2", 120, 1635, 555, 225, "Field 4"},
        {"txtField(4)", ControlKind::TextBox, "Frame2", 700, 1590, 2025, 315, ""},
        {"lblField(5)", ControlKind::Label, "Frame2", 120, 1995, 555, 225, "Field 5"},
        {"txtField(5)", ControlKind::TextBox, "Frame2", 700, 1950, 2025, 315, ""},
        {"lblField(6)", ControlKind::Label, "Frame2", 120, 2355, 555, 225, "Field 6"},
        {"txtField(6)", ControlKind::TextBox, "Frame2", 700, 2310, 2025, 315, ""},
        {"lblField(7)", ControlKind::Label, "Frame2", 120, 2715, 555, 225, "Field 7"},
        {"txtField(7)", ControlKind::TextBox, "Frame2", 700, 2670, 2025, 315, ""},
        {"lblField(8)", ControlKind::Label, "Frame2", 2880, 525, 630, 225, "Field 8"},
        {"txtField(8)", ControlKind::TextBox, "Frame2", 3540, 480, 2025, 315, ""},
        {"lblField(9)", ControlKind::Label, "Frame2", 2880, 885, 630, 225, "Field 9"},
        {"txtField(9)", ControlKind::TextBox, "Frame2", 3540, 840, 2025, 315, ""},
        {"lblField(10)", ControlKind::Label, "Frame2", 2880, 1245, 630, 225, "Field 10"},
        {"txtField(10)", ControlKind::TextBox, "Frame2", 3540, 1200, 2025, 315, ""},
        {"lblField(11)", ControlKind::Label, "Frame2", 2880, 1635, 630, 225, "Field 11"},
        {"txtField(11)", ControlKind::TextBox, "Frame2", 3540, 1590, 2025, 315, ""},
        {"lblField(12)", ControlKind::Label, "Frame2", 2880, 1995, 630, 225, "Field 12"},
        {"txtField(12)", ControlKind::TextBox, "Frame2", 3540, 1950, 2025, 315, ""},
        {"lblField(13)", ControlKind::Label, "Frame2", 2880, 2355, 630, 225, "Field 13"},
        {"txtField(13)", ControlKind::TextBox, "Frame2", 3540, 2310, 2025, 315, ""},
        {"lblField(14)", ControlKind::Label, "Frame2", 2880, 2715, 630, 225, "Field 14"},
        {"txtField(14)", ControlKind::TextBox, "Frame2", 3540, 2670, 2025, 315, ""},

        {"Frame4", ControlKind::Frame, "ssTab.Tab(3)", 180, 540, 5565, 3075, "Modem comm port"},
        {"lstComm", ControlKind::ListBox, "Frame4", 360, 600, 4815, 1950, nullptr},
    };
    // The array has static storage, so the span over it stays valid after the call. The span
    // covers every row in table order, including the fourteen label and text box pairs numbered 1
    // to 14, seven to a column, with text boxes at left 700 and 3540 inside Frame2.
    return controls;
}

/*
 * Describes the print window's controls as one static table: a panel holding a picture, the Print
 * and Cancel buttons and two frames, one with the three scope options and one with the three
 * format options. Each row gives a control's name, its kind, the row it sits in, its place and its
 * caption.
 */
#include "corvana/controls/CorvanaControls.h"
#include "corvana/printwindow/frmPrint.h"

using platform::ControlKind;
using platform::ControlRow;

std::span<const ControlRow> frmPrint::controlTable()
{
    // Places in twips, relative to the container.
    static const ControlRow controls[] = {
        {"SSPanel1", ControlKind::Panel, nullptr, 30, 30, 5505, 3825, ""},
        {"Picture1", ControlKind::Picture, "SSPanel1", 90, 240, 615, 495, ""},
        {"cmdPrint", ControlKind::Button, "SSPanel1", 4170, 390, 1095, 375, "Print"},
        {"cmdCancel", ControlKind::Button, "SSPanel1", 4170, 810, 1095, 345, "Cancel"},
        {"SSFrame1", ControlKind::Frame, "SSPanel1", 810, 300, 2985, 1485, ""},
        {"OptCurrent", ControlKind::Option, "SSFrame1", 450, 300, 1485, 285, "Current"},
        {"OptSelected", ControlKind::Option, "SSFrame1", 450, 690, 1245, 225, "Selected"},
        {"OptAll", ControlKind::Option, "SSFrame1", 450, 1020, 1065, 315, "All"},
        {"SSFrame2", ControlKind::Frame, "SSPanel1", 810, 2010, 2985, 1485, ""},
        {"OptLabels", ControlKind::Option, "SSFrame2", 450, 360, 2175, 225, "Avery style 3x10 labels"},
        {"optTabular", ControlKind::Option, "SSFrame2", 450, 690, 1635, 255, "Tabular format"},
        {"OptScreen", ControlKind::Option, "SSFrame2", 450, 1050, 1395, 225, "Screen format"},
    };
    // The array is static, so the returned span stays valid for the whole run and the table is
    // built only once.
    return controls;
}

/*
 * Lists the about box's controls as rows: name, kind, the name of the control each sits in (empty
 * for the dialog), position and size in twips, and caption. frmAbout finds SSPanel1, Picture1,
 * Label1, Label2 and SSCommand1 by these names, so a renamed row breaks its lookup.
 */
#include "pairwell/mainwindow/frmAboutControls.h"

using platform::ControlKind;
using platform::ControlRow;

const QList<ControlRow> aboutControls = {
    {"SSPanel1", ControlKind::Panel, "", 120, 120, 5280, 2640, ""},
    {"Picture1", ControlKind::Picture, "SSPanel1", 240, 360, 960, 960, ""},
    {"Label1", ControlKind::Label, "SSPanel1", 1440, 360, 3600, 480, "Pairwell 1.0"},
    {"Label2", ControlKind::Label, "SSPanel1", 1440, 840, 3600, 360, "for Windows '95"},
    {"Label3", ControlKind::Label, "SSPanel1", 240, 1680, 4800, 600,
     "Member matching for dating services.\nWritten by the Pairwell developers."},
    {"SSCommand1", ControlKind::Button, "", 2160, 2880, 1200, 420, "OK"},
};

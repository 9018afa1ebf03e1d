// The main window's tables: its controls, the fields of the contact panel,
// the menus and the toolbar.
#include "corvana/controls/CorvanaControls.h"
#include "corvana/mainwindow/ContactPanel.h"
#include "corvana/mainwindow/frmMain.h"

using platform::ControlKind;
using platform::ControlRow;

// Each row gives a control's name, its kind, the name of the frame it sits in (nullptr for the
// client area), its left, top, width and height, and its caption. Every frame's row comes before
// the rows placed in it. The status panel's top is worked from the design height: 6375 − 285 =
// 6090, so its bottom meets the edge at 6375. The toolbar's width is DesignWidth, 9150. cmdTAB
// lies over the right end of txtName: the box spans 1410 to 5265 across and 300 to 630 down, the
// button 4140 to 4905 and 330 to 585.
std::span<const ControlRow> frmMain::controlTable()
{
    // Places in twips, relative to the container. The toolbar and the status
    // bar are docked to the top and bottom edges; their places here are
    // those of the design size.
    static const ControlRow controls[] = {
        {"Toolbar1", ControlKind::Toolbar, nullptr, 0, 0, 9150, 630, ""},
        {"fmeCompany", ControlKind::Frame, nullptr, 30, 690, 5475, 5385, "Company / Individual Information"},
        {"fmeRolodex", ControlKind::Frame, nullptr, 5580, 690, 3525, 3645, "Rolodex"},
        {"lstName", CorvanaKind::NameList, "fmeRolodex", 120, 270, 3285, 3210, nullptr},
        {"fmeProgram", ControlKind::Frame, nullptr, 5580, 4410, 3525, 1665, "Associated File(s)"},
        {"lstProgram", ControlKind::ListBox, "fmeProgram", 120, 270, 3285, 1320, nullptr},
        {"txtStat", CorvanaKind::StatusPanel, nullptr, 0, 6375 - 285, 9150, 285, nullptr},
        {"txtName", CorvanaKind::FieldBox, "fmeCompany", 1410, 300, 3855, 330, nullptr},
        {"cmdTAB", ControlKind::Button, "fmeCompany", 4140, 330, 765, 255, "As Tab"},
        {"txtAddressLine1", CorvanaKind::FieldBox, "fmeCompany", 1410, 750, 3855, 330, nullptr},
        {"txtAddressLine2", CorvanaKind::FieldBox, "fmeCompany", 1410, 1170, 3855, 330, nullptr},
        {"txtAddressLine3", CorvanaKind::FieldBox, "fmeCompany", 1410, 1590, 3855, 330, nullptr},
        {"txtAddressLine4", CorvanaKind::FieldBox, "fmeCompany", 1410, 2010, 3855, 330, nullptr},
        {"txtTelephone", CorvanaKind::FieldBox, "fmeCompany", 1410, 2430, 1515, 330, nullptr},
        {"txtTelefax", CorvanaKind::FieldBox, "fmeCompany", 3750, 2430, 1515, 330, nullptr},
        {"txtHomeTelephone", CorvanaKind::FieldBox, "fmeCompany", 1410, 2850, 1515, 330, nullptr},
        {"txtModem", CorvanaKind::FieldBox, "fmeCompany", 3750, 2850, 1515, 330, nullptr},
        {"txtEmail1", CorvanaKind::FieldBox, "fmeCompany", 1410, 3270, 3855, 330, nullptr},
        {"txtEmail2", CorvanaKind::FieldBox, "fmeCompany", 1410, 3690, 3855, 330, nullptr},
        {"txtURL1", CorvanaKind::FieldBox, "fmeCompany", 1410, 4110, 3855, 330, nullptr},
        {"txtURL2", CorvanaKind::FieldBox, "fmeCompany", 1410, 4530, 3855, 330, nullptr},
        {"txtComment", CorvanaKind::FieldBox, "fmeCompany", 1410, 4950, 3855, 330, nullptr},
        {"lblName", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 405, 465, 210, "Name"},
        {"lblAddressLine1", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 825, 1050, 210, "Address line 1"},
        {"lblAddressLine2", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 1245, 1050, 210, "Address line 2"},
        {"lblAddressLine3", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 1665, 1050, 210, "Address line 3"},
        {"lblAddressLine4", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 2085, 1050, 210, "Address line 4"},
        {"lblTelephone", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 2505, 750, 210, "Telephone"},
        {"lblTelefax", CorvanaKind::AutoSizeLabel, "fmeCompany", 3030, 2505, 540, 210, "Telefax"},
        {"lblHomeTelephone", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 2925, 900, 210, "Home Phone"},
        {"lblModem", CorvanaKind::AutoSizeLabel, "fmeCompany", 3030, 2925, 510, 210, "Modem"},
        {"lblEmail1", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 3345, 555, 210, "E-mail 1"},
        {"lblEmail2", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 3765, 555, 210, "E-mail 2"},
        {"lblURL1", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 4185, 435, 210, "URL 1"},
        {"lblURL2", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 4605, 435, 210, "URL 2"},
        {"lblComments", CorvanaKind::AutoSizeLabel, "fmeCompany", 120, 5010, 750, 210, "Comments"},
    };
    // The array has static storage, so the span returned over all its rows stays valid after the
    // call; a span over a local array would dangle.
    return controls;
}

// Each entry names a field's FieldBox, a number, and the label that captions it, using the names
// of controlTable's rows. The entries run in the same order as the boxes and labels there, txtName
// first and txtComment last, fourteen in all: the fields 1 to 14 of designFieldCaptions.
std::span<const ContactPanel::Field> ContactPanel::fieldTable()
{
    // The bound FixedFieldCount makes the compiler reject more than that many initializers. Were
    // it larger than fourteen, the entries past the last would be zero-initialized, with null
    // names.
    static const Field fields[FixedFieldCount] = {
        {"txtName", 50, "lblName"},
        {"txtAddressLine1", 80, "lblAddressLine1"},
        {"txtAddressLine2", 80, "lblAddressLine2"},
        {"txtAddressLine3", 80, "lblAddressLine3"},
        {"txtAddressLine4", 80, "lblAddressLine4"},
        {"txtTelephone", 30, "lblTelephone"},
        {"txtTelefax", 30, "lblTelefax"},
        {"txtHomeTelephone", 30, "lblHomeTelephone"},
        {"txtModem", 30, "lblModem"},
        {"txtEmail1", 80, "lblEmail1"},
        {"txtEmail2", 80, "lblEmail2"},
        {"txtURL1", 80, "lblURL1"},
        {"txtURL2", 80, "lblURL2"},
        {"txtComment", 200, "lblComments"},
    };
    // As in controlTable, the static array keeps the returned span valid.
    return fields;
}

// Rows whose menu is nullptr are the menus of the bar, in bar order. Each item names the menu it
// belongs to and follows that menu's row. A caption of "-" makes a separator, which carries
// neither shortcut nor handler. Every handler is a member of frmMain taking no arguments, as the
// pointer type void (frmMain::*)() requires.
std::span<const frmMain::MenuRow> frmMain::menuTable()
{
    // The Associate and Program menus are also the pop-ups that a right click opens: on the
    // associations list (lstProgram_MouseDown) and on the bare frame around it
    // (fmeProgram_MouseDown).
    static const MenuRow menus[] = {
        {"mnuFile", nullptr, "&File", nullptr, nullptr},
        {"mnuNew", "mnuFile", "&New", nullptr, &frmMain::NewFile},
        {"mnuOpen", "mnuFile", "&Open", "Ctrl+O", &frmMain::OpenFile},
        {"mnuClone", "mnuFile", "&Clone", nullptr, &frmMain::ShowCloneWindow},
        {"mnuFileSep2", "mnuFile", "-", nullptr, nullptr},
        {"mnuSave", "mnuFile", "&Save Now", "Ctrl+S", &frmMain::SaveNow},
        {"sep", "mnuFile", "-", nullptr, nullptr},
        {"mnuImport", "mnuFile", "&Import...", nullptr, &frmMain::ImportContacts},
        {"mnuExport", "mnuFile", "&Export...", nullptr, &frmMain::ExportContacts},
        {"mnuExchangeSep", "mnuFile", "-", nullptr, nullptr},
        {"mnuPrint", "mnuFile", "&Print", "Ctrl+P", &frmMain::PrintRecord},
        {"mnuFileSep3", "mnuFile", "-", nullptr, nullptr},
        {"mnuPreferences", "mnuFile", "&Preferences", nullptr, &frmMain::ShowPreferences},
        {"mnuFileSep4", "mnuFile", "-", nullptr, nullptr},
        {"mnuAbort", "mnuFile", "&Abort Changes", nullptr, &frmMain::AbortChanges},
        {"mnuFileSep9", "mnuFile", "-", nullptr, nullptr},
        {"mnuExit", "mnuFile", "&Exit", nullptr, &frmMain::mnuExit_Click},

        {"mnuRecord", nullptr, "&Rolodex", nullptr, nullptr},
        {"mnuAddRecord", "mnuRecord", "&Add", "F2", &frmMain::AddNewRecord},
        {"mnuClear", "mnuRecord", "&Clear", "F3", &frmMain::ClearFields},
        {"mnuRecordSep", "mnuRecord", "-", nullptr, nullptr},
        {"mnuDeleteRecord", "mnuRecord", "&Delete", "F8", &frmMain::DeleteRecord},
        {"mnuSearchRecord", "mnuRecord", "&Search", "F5", &frmMain::mnuSearchRecord_Click},
        {"mnuFindDuplicates", "mnuRecord", "&Find Duplicates...", nullptr, &frmMain::FindDuplicates},

        // Its entries are the control array mnuProgram (ProgramMenuArray).
        {"mnuAssocProg", nullptr, "&Associate", nullptr, nullptr},

        {"mnuProgramit", nullptr, "&Program", nullptr, nullptr},
        {"mnuChangeTitle", "mnuProgramit", "&Rename", nullptr, &frmMain::ChangeAssocTitle},
        {"mnuDeleteEntry", "mnuProgramit", "&Delete", nullptr, &frmMain::DeleteAssocTitle},

        {"mnuAutodial", nullptr, "&Autodial", nullptr, nullptr},
        {"mnuDial", "mnuAutodial", "Dial ", nullptr, &frmMain::mnuDial_Click},

        {"mnuHelp", nullptr, "&Help", nullptr, nullptr},
        {"mnuHelpContents", "mnuHelp", "&Contents", "F1", &frmMain::ShowHelp},
    };
    // Static storage again keeps the span valid after the return.
    return menus;
}

// Position n is the row at index n − 1: position 4 is Search, and position 6 is Print. Print's
// SP_CustomBase stands for the printer picture drawn here rather than a style pixmap. The theme
// name is tried first; the style picture serves where the theme has none.
std::span<const frmMain::ToolbarButton> frmMain::toolbarTable()
{
    // Positions 1 to 6, as Toolbar1_ButtonClick numbers them.
    static const ToolbarButton buttons[] = {
        {"Close", "document-close", QStyle::SP_DialogCloseButton},
        {"Add", "list-add", QStyle::SP_FileDialogNewFolder},
        {"Clear", "edit-clear", QStyle::SP_DialogResetButton},
        {"Search", "edit-find", QStyle::SP_FileDialogContentsView},
        {"Delete", "edit-delete", QStyle::SP_TrashIcon},
        {"Print", "document-print", QStyle::SP_CustomBase},
    };
    // The span covers all six rows, one for each toolbar position.
    return buttons;
}

#pragma once

#include "corvana/settings/Settings.h"

#include <QString>

// The start-up timer's actions.
enum LauncherActions : qint16 {
    ActionNone = 0,
    ActionNewFile = 1,
    ActionOpenFile = 2,
    ActionCloneFile = 3,
    ActionPreferences = 4,
    ActionOpenCurrentFile = 5,
};

// The values that live for one run of Corvana. main() makes the one
// session and hands it by reference to the main window, which hands it on
// to the windows that need it; the dialogs report their results to the
// main window, which writes them here. Each test makes its own.
struct CorvanaSession {
    // The rolodex file the main window has open or is about to open; it
    // keeps its value after the file is closed.
    QString CurrentFile;
    // What the main window's start-up timer does at its next tick.
    qint16 LauncherAction = ActionNone;
    // True while the main window has no rolodex file open.
    bool NoFileOpen = true;
    // The last search the user confirmed: its text and whether it looked
    // through all fields. Only the search window's OK changes them.
    QString SearchText;
    bool SearchGlobal = false;
    // The default font and size and the modem's port, read at start-up;
    // the preferences window changes them.
    ProgramSettings Settings;
};

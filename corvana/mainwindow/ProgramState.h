#pragma once

#include <QString>

// Values that live for the whole run of Corvana, shared by the main window,
// the launcher and the windows that hand work back to the main window.
struct ProgramState {
    // The rolodex file the main window has open or is about to open; it
    // keeps its value after the file is closed.
    QString CurrentFile;
    // What the main window's start-up timer does at its next tick.
    qint16 LauncherAction = 0;
    // True while the main window has no rolodex file open.
    bool NoFileOpen = true;
    // The last search the user confirmed: its text and whether it looked
    // through all fields. Only the search window's OK changes them.
    QString SearchText;
    bool SearchGlobal = false;
};

ProgramState &programState();

// The start-up timer's actions.
enum LauncherActions : qint16 {
    ActionNone = 0,
    ActionNewFile = 1,
    ActionOpenFile = 2,
    ActionCloneFile = 3,
    ActionPreferences = 4,
    ActionOpenCurrentFile = 5,
};

#pragma once

#include <QString>

class clsRolodex;

// What the import window works from, gathered by the window that opens it:
// the file the user chose and the collection whose names the preview
// compares with (it must outlive the import window; nothing in it changes
// here).
struct ImportRequest {
    QString path;
    const clsRolodex *rolodex = nullptr;
};

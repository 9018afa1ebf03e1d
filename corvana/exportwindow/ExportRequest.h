#pragma once

#include <QString>

class NameList;
class clsRolodex;

// What the export window works from, gathered by the window that opens it:
// the collection the contacts come from and the name list whose selection
// "Selected" exports (both must outlive the export window), and the folder
// the file dialog starts in.
struct ExportRequest {
    const clsRolodex *rolodex = nullptr;
    const NameList *names = nullptr;
    QString initialFolder;
};

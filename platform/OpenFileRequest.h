#pragma once

#include <QString>

namespace platform {

// What an open-file dialog is set up with. The filter is written the
// Windows way, "Description|pattern|Description|pattern". Domain code that
// proposes a file to open builds one without reaching for the dialogs.
struct OpenFileRequest {
    QString title;
    QString initialFolder;
    QString defaultExtension;
    QString filter;
    QString initialName;
    // Lists only the files the user may run (and the folders), whatever
    // their names: on systems where programs carry no extension a pattern
    // cannot pick them out.
    bool programsOnly = false;
    // Which pair of the filter is chosen when the dialog opens, counted
    // from 1 as the filter lists it.
    int filterIndex = 1;
};

} // namespace platform

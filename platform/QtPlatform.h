#pragma once

namespace platform {

// Installs the Qt implementations of the platform's interfaces: message,
// input and file boxes on QMessageBox, QInputDialog and QFileDialog, links
// handed to the desktop through QDesktopServices, and the hourglass as the
// application's override cursor. Each program's
// main() calls it before it makes a window; window tests call it too and
// put their recording dialogs on top.
void installQtPlatform();

} // namespace platform

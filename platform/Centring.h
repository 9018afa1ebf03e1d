#pragma once

class QWidget;

namespace platform {

// Places `window` in the middle of its screen, `twipsAboveMiddle` higher
// than the exact middle (Pairwell's main window stands 150 twips above it).
// Computed in twips with whole-number halves, so a window larger than the
// screen gets a negative position.
void CenterForm(QWidget *window, int twipsAboveMiddle = 0);

} // namespace platform

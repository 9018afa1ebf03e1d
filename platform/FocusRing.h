#pragma once

class QWidget;

namespace platform {

// Keeps the keyboard focus visible in every window of the program: a ring
// in the window's text colour is drawn around the control that has the
// focus, also where the style shows none (an empty list, a picture button)
// or only a faint one. Installed once for the whole application; calling
// it again changes nothing.
void keepFocusVisible();

// The control the ring is drawn around just now; none when no control of
// the program has the focus.
QWidget *focusRingTarget();

} // namespace platform

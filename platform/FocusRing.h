#pragma once

#include <QPointer>
#include <QWidget>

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

// Gives the focus back, when it goes out of scope, to the control that had
// it when it was made: a modal window opened in between takes the focus
// away, and the desktop does not always hand it back to that control (or
// hands it back to no control at all). A control that has gone, is hidden
// or switched off by then is left alone.
class FocusReturn {
public:
    FocusReturn();
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_control;
};

} // namespace platform

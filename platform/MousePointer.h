#pragma once

namespace platform {

// Shows the pointer's shape on screen. The widgets library provides the one
// that sets the application's override cursor.
class PointerDisplay {
public:
    virtual ~PointerDisplay() = default;
    virtual void showHourglass() = 0;
    virtual void showDefault() = 0;
};

// The program-wide mouse pointer: the hourglass while the user waits, the
// default pointer otherwise. It always keeps its state; an installed
// display also shows it (domain tests run without one).
class MousePointer {
public:
    void setHourglass();
    void setDefault();
    bool isHourglass() const { return m_hourglass; }

    // Shows the pointer through `display` (not owned) from now on; nullptr
    // keeps the state only.
    void setDisplay(PointerDisplay *display);

private:
    bool m_hourglass = false;
    PointerDisplay *m_display = nullptr;
};

MousePointer &mousePointer();

} // namespace platform

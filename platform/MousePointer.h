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

// Shows the hourglass for as long as it lives, and puts back the pointer
// that was showing before, on every way out of the scope (a return, an
// early exit, an exception). Nested scopes leave the outer hourglass up.
class HourglassScope {
public:
    HourglassScope()
        : m_wasHourglass(mousePointer().isHourglass())
    {
        mousePointer().setHourglass();
    }
    ~HourglassScope()
    {
        if (!m_wasHourglass)
            mousePointer().setDefault();
    }
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;

private:
    bool m_wasHourglass;
};

} // namespace platform

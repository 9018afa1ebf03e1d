#pragma once

namespace platform {

// The program-wide mouse pointer: the hourglass while the user waits, the
// default pointer otherwise. Without a GUI (domain tests) it only keeps
// its state; with one it also sets the application's override cursor.
class MousePointer {
public:
    void setHourglass();
    void setDefault();
    bool isHourglass() const { return m_hourglass; }

private:
    bool m_hourglass = false;
};

MousePointer &mousePointer();

} // namespace platform

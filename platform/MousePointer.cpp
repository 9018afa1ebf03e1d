/*
 * Keeps the pointer state in one process-wide MousePointer and mirrors each change onto an
 * optional display. setHourglass and setDefault do nothing when the state would not change, so a
 * display never gets two showHourglass calls in a row.
 */
#include "platform/MousePointer.h"

namespace platform {

void MousePointer::setHourglass()
{
    if (m_hourglass)
        return;
    m_hourglass = true;
    if (m_display)
        m_display->showHourglass();
}

void MousePointer::setDefault()
{
    if (!m_hourglass)
        return;
    m_hourglass = false;
    if (m_display)
        m_display->showDefault();
}

void MousePointer::setDisplay(PointerDisplay *display)
{
    if (display == m_display)
        return;
    // The hourglass moves from the old display to the new one.
    if (m_hourglass && m_display)
        m_display->showDefault();
    m_display = display;
    if (m_hourglass && m_display)
        m_display->showHourglass();
}

MousePointer &mousePointer()
{
    static MousePointer instance;
    return instance;
}

} // namespace platform

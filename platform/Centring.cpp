/*
 * Moves a window to the middle of its screen, raised by a twip offset. It falls back to the
 * primary screen and does nothing when no screen exists.
 */
#include "platform/Centring.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void CenterForm(QWidget *window, int twipsAboveMiddle)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize screenSize = screen->geometry().size();
    const QSize windowSize = window->frameGeometry().size();
    const int left = (pixelsToTwips(screenSize.width()) - pixelsToTwips(windowSize.width())) / 2;
    const int top = (pixelsToTwips(screenSize.height()) - pixelsToTwips(windowSize.height())) / 2 - twipsAboveMiddle;
    // The offset is added to the screen's own top-left corner, so the window stays on the screen
    // it belongs to.
    window->move(screen->geometry().topLeft() + QPoint(twipsToPixels(left), twipsToPixels(top)));
}

} // namespace platform

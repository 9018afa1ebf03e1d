/*
 * Moves a window so its frame sits in the middle of its own screen, or of the primary screen when
 * it has none. Nothing happens when no screen exists at all.
 */
#include "corvana/mainwindow/CenterForm.h"

#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void CenterForm(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize screenSize = screen->geometry().size();
    const QSize windowSize = window->frameGeometry().size();
    // The sizes are halved in twips, and integer division drops any odd remainder; the halves are
    // turned back into pixels and added to the screen's top-left, so a second screen is handled
    // too.
    const int left = (platform::pixelsToTwips(screenSize.width()) - platform::pixelsToTwips(windowSize.width())) / 2;
    const int top = (platform::pixelsToTwips(screenSize.height()) - platform::pixelsToTwips(windowSize.height())) / 2;
    window->move(screen->geometry().topLeft()
                 + QPoint(platform::twipsToPixels(left), platform::twipsToPixels(top)));
}

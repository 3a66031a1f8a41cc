/*
 * Computes a window's first geometry from its screen's free area and applies it.
 */
#include <window/window_placement.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace norvik::window {

Placement firstPlacement(QSize preferred, QSize minimum, const QRect &available)
{
    // Without a known room nothing is shrunk or centred.
    if (available.isEmpty())
        return {QRect(QPoint(0, 0), preferred), minimum};
    const QSize room = available.size();
    const QSize size = preferred.boundedTo(room).expandedTo(QSize(1, 1));
    // A wish of 1200x600 in a 1000x700 room at (0, 30) gives 1000x600 at (0, 80).
    const QPoint topLeft(available.x() + (room.width() - size.width()) / 2,
                         available.y() + (room.height() - size.height()) / 2);
    // A minimum above the chosen size would contradict it.
    return {QRect(topLeft, size), minimum.boundedTo(size)};
}

void placeOnScreen(QWindow *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const Placement p = firstPlacement(window->size(), window->minimumSize(), screen->availableGeometry());
    window->setMinimumSize(p.minimumSize);
    window->setGeometry(p.geometry);
}

} // namespace norvik::window

#pragma once
// Where a window first appears: as large as it asks to be, but never larger than the
// room its screen leaves for windows (panels and docks taken off), and centred in that
// room. A high scale factor or a small screen shrinks the window instead of pushing
// its title bar off the screen.

#include <QRect>
#include <QSize>

class QWindow;

namespace norvik::window {

struct Placement
{
    QRect geometry;    // the window's first place and size
    QSize minimumSize; // no larger than the room either
};

// All in the screen's logical pixels.
[[nodiscard]] Placement firstPlacement(QSize preferred, QSize minimum, const QRect &available);

// Applies firstPlacement to the window, on the screen it is on (else the primary one),
// from the size and minimum size it has now.
void placeOnScreen(QWindow *window);

} // namespace norvik::window

#pragma once

#include <QByteArray>

class QWindow;

namespace norvik::x11 {

// Brings a window to the front on X11 for a start of the program that the user made
// (a second start handing over its launch). A window manager gets the request as one from
// a pager (_NET_ACTIVE_WINDOW, source 2), which it grants where it holds back a program
// asking for itself; without a window manager the window takes the input focus directly.
// `startupId` is the launch's startup-notification id (DESKTOP_STARTUP_ID): its launch
// feedback (a busy cursor) is ended, and its time stamps the request. Does nothing on
// other platforms.
void activate(QWindow *window, const QByteArray &startupId);

} // namespace norvik::x11

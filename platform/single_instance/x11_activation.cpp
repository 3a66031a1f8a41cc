/*
 * Brings a window to the front by talking to the X server over the connection Qt already holds.
 * activate() asks a running window manager with a client message to the root window, or sets the
 * input focus itself when there is none. With a startup id it then ends the launch feedback, and a
 * last flush sends what is still queued.
 */
#include <single_instance/x11_activation.h>

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace norvik::x11 {

namespace {

// Waits for the server's reply, so each call costs a round trip. A failed request gives
// XCB_ATOM_NONE; the reply is allocated by xcb and has to be released with free().
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Whether a window manager that follows the EWMH runs (it names its check window).
bool windowManagerRuns(xcb_connection_t *c, xcb_window_t root)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    // A missing property still brings a reply, but with another type, so the type is checked too.
    // Four bytes are one window id.
    return reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) >= 4;
}

void sendToRoot(xcb_connection_t *c, xcb_window_t root, xcb_window_t about, xcb_atom_t type, const uint8_t *data,
                uint8_t format)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = about;
    event.type = type;
    // The whole 20-byte body is copied whatever the format, so `data` must point to at least 20
    // bytes.
    std::memcpy(event.data.data8, data, 20);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// The launch feedback ends with "remove: ID=..." sent in pieces of 20 bytes (the startup
// notification protocol of freedesktop.org), the first as _NET_STARTUP_INFO_BEGIN.
void endLaunchFeedback(xcb_connection_t *c, xcb_window_t root, xcb_window_t from, const QByteArray &startupId)
{
    // Backslashes are doubled first; the other way round, those added before quotes would be
    // doubled as well.
    QByteArray message = "remove: ID=\"" + QByteArray(startupId).replace('\\', "\\\\").replace('"', "\\\"") + '"';
    message.append('\0');
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(c, "_NET_STARTUP_INFO");
    // The zero byte marks the end for the receiver. A 30-byte id without escapes makes 12 + 30 + 1
    // + 1 = 44 bytes, sent as 20, 20 and 4, the last piece padded with zeros.
    for (qsizetype at = 0; at < message.size(); at += 20) {
        uint8_t piece[20] = {};
        std::memcpy(piece, message.constData() + at, size_t(std::min<qsizetype>(20, message.size() - at)));
        sendToRoot(c, root, from, at == 0 ? begin : more, piece, 8);
    }
}

// The time of the launch, from the id's "_TIME<time>" ending, or the current time.
uint32_t launchTime(const QByteArray &startupId)
{
    // The last "_TIME" counts, as the text before it is free-form: "app_TIME1234" gives 1234.
    // Trailing text or a number beyond 32 bits fails the conversion and falls back to the current
    // time.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    bool ok = false;
    const uint value = at >= 0 ? startupId.mid(at + 5).toUInt(&ok) : 0;
    return ok ? value : XCB_CURRENT_TIME;
}

} // namespace

void activate(QWindow *window, const QByteArray &startupId)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !window)
        return;
    xcb_connection_t *c = x11->connection();
    const xcb_screen_t *screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!screen)
        return;
    const xcb_window_t root = screen->root;
    const auto id = xcb_window_t(window->winId());
    if (windowManagerRuns(c, root)) {
        uint32_t data[5] = {2, launchTime(startupId), XCB_NONE, 0, 0};
        sendToRoot(c, root, id, atom(c, "_NET_ACTIVE_WINDOW"), reinterpret_cast<const uint8_t *>(data), 32);
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    }
    if (!startupId.isEmpty())
        endLaunchFeedback(c, root, id, startupId);
    // xcb buffers requests, so without this the messages could sit unsent until something else
    // flushes the connection.
    xcb_flush(c);
}

} // namespace norvik::x11

#pragma once

namespace norvik::socketio {
class Client;
}

namespace norvik {

// The socket middleware of the application: announces the device on every connection.
// Our client delivers exactly one "connect" per connection (first one and every
// reconnection) and no separate "reconnect", so the server gets one announcement each time.
void deviceAnnouncingMiddleware(socketio::Client &socket);

} // namespace norvik

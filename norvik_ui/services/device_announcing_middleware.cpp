#include <services/device_announcing_middleware.h>

#include <core/coro/start_detached.h>
#include <services/norvik_core_service.h>
#include <socketio/socketio_client.h>

namespace norvik {

void deviceAnnouncingMiddleware(socketio::Client &socket)
{
    socket.on(QStringLiteral("connect"), [](const Json &) {
        // Nobody waits for the acknowledgement; the task finishes on its own.
        startDetached(NorvikCoreService::ioEmit(Json::object()));
    });
}

} // namespace norvik

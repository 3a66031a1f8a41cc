#include "device_announcing_middleware.h"

#include "norvik_core_service.h"
#include "socketio_client.h"

namespace norvik {

void deviceAnnouncingMiddleware(socketio::Client &socket)
{
    socket.on(QStringLiteral("connect"), [](const socketio::Json &) {
        // Nobody waits for the acknowledgement; the task finishes on its own.
        QCoro::Task<nlohmann::ordered_json> announcement = NorvikCoreService::ioEmit(nlohmann::ordered_json::object());
        Q_UNUSED(announcement);
    });
}

} // namespace norvik

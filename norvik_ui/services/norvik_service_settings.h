#pragma once

#include <json/json.h>
#include <services/norvik_app_settings.h>

#include <QList>
#include <QString>

#include <functional>

namespace norvik::socketio {
class Client;
}

namespace norvik {

enum class SystemUiMode { leanBack, immersive, immersiveSticky, edgeToEdge, manual };
enum class DeviceOrientation { portraitUp, landscapeLeft, portraitDown, landscapeRight };
enum class SystemUiOverlay { top, bottom };

using SocketMiddleware = std::function<void(socketio::Client &)>;

// The kit's own default server endpoint (the application passes its own).
[[nodiscard]] QString defaultKitServerUrl();

struct NorvikServiceSettings
{
    NorvikAppSettings appSettings;
    QString norvikServerUrl = defaultKitServerUrl();
    QString norvikServerIstekOnEk = QStringLiteral("/keral/api/v1");
    QString norvikWebSocketUrl = defaultKitServerUrl();
    bool connectWebSocket = false;
    SocketMiddleware socketMiddleWare; // none by default
    SystemUiMode systemUiMode = SystemUiMode::edgeToEdge;

    // Fixed: not constructor parameters.
    const QList<DeviceOrientation> orientations{DeviceOrientation::portraitUp, DeviceOrientation::landscapeLeft,
                                                DeviceOrientation::portraitDown, DeviceOrientation::landscapeRight};
    const QList<SystemUiOverlay> overlays{SystemUiOverlay::top, SystemUiOverlay::bottom};

    // Extra fields merged into every device announcement; replaced whole at log-in and log-out.
    Json deviceEventExtras = Json::object();
};

} // namespace norvik

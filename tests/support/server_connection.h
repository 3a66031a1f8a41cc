#pragma once
// Points the core service at a server as the start-up does (settings, HTTP client, cookie
// store, the socket with the device announcement) and waits for the socket.

#include <services/device_announcing_middleware.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>
#include <tls/trusted_authority.h>

#include <QCoro/QCoroTask>
#include <QTest>

namespace norvik::test {

inline bool connectToServer(const QString &url)
{
    if (!tls::installTrustedAuthority())
        return false;
    NorvikServiceSettings settings;
    settings.appSettings.uygulamaIsmi = QStringLiteral("Norvik Keral");
    settings.norvikServerUrl = url;
    settings.norvikWebSocketUrl = url;
    settings.norvikServerIstekOnEk = QStringLiteral("/fapiv1/keral.");
    settings.connectWebSocket = true;
    settings.socketMiddleWare = deviceAnnouncingMiddleware;
    NorvikCoreService::setServiceSettings(std::move(settings));
    detail::httpIstemcisiKur();
    QCoro::waitFor(detail::cerezDeposuKur());
    QCoro::waitFor(detail::soketAc());
    return QTest::qWaitFor([] { return NorvikCoreService::state()->wsBagli(); }, 20000);
}

} // namespace norvik::test

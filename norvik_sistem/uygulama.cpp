/*
 * Fills one settings record from fixed texts, build macros and the route tree, then runs the kit's
 * two start-up steps with it.
 */
#include <uygulama.h>

#include "deployment.h"
#include <routes.h>
#include <services/device_announcing_middleware.h>
#include <services/norvik_core_service.h>

namespace norvik::sistem {

NorvikServiceSettings uygulamaAyarlari()
{
    NorvikAppSettings app;
    app.uygulamaIsmi = QStringLiteral("Norvik Keral");
    app.routes = routes();
    app.title = QStringLiteral("Norvik Sistem");
    app.firstRouteUrl = QStringLiteral("/keral/kisi/ana-sayfa");
    app.windowLayout = windowLayout();

    const QString server = QStringLiteral("https://" NORVIK_SERVER_HOST ":9000");
    NorvikServiceSettings settings;
    settings.appSettings = std::move(app);
    settings.norvikServerUrl = server;
    settings.norvikWebSocketUrl = server;
    // The trailing dot joins the prefix to an endpoint's dotted name: domain "d" and endpoint
    // "a.b" give "/fapiv1/d.a.b".
    settings.norvikServerIstekOnEk = QStringLiteral("/fapiv1/" NORVIK_SERVICE_DOMAIN ".");
    settings.connectWebSocket = true;
    settings.socketMiddleWare = deviceAnnouncingMiddleware;
    settings.systemUiMode = SystemUiMode::immersiveSticky;
    return settings;
}

QCoro::Task<> baslat()
{
    // If init throws, the window step is skipped and the exception reaches the awaiting caller.
    co_await NorvikCoreService::init(uygulamaAyarlari());
    co_await NorvikCoreService::uygulamaCalistir();
}

} // namespace norvik::sistem

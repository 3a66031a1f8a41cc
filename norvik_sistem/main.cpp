// Norvik Keral: describes the application and hands it to the kit's core service.
#include "deployment.h"
#include "norvik_core_service.h"
#include "routes.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

QCoro::Task<> start()
{
    using namespace norvik;
    // 1. The application.
    NorvikAppSettings appSettings;
    appSettings.uygulamaIsmi = QStringLiteral("Norvik Keral");
    appSettings.routes = sistem::routes();
    appSettings.title = QStringLiteral("Norvik Sistem");
    appSettings.firstRouteUrl = QStringLiteral("/keral/kisi/ana-sayfa");

    // 2. The services: socket and requests on the same endpoint.
    const QString server = QStringLiteral("https://" NORVIK_SERVER_HOST ":9000");
    NorvikServiceSettings settings;
    settings.appSettings = std::move(appSettings);
    settings.norvikServerUrl = server;
    settings.norvikWebSocketUrl = server;
    settings.norvikServerIstekOnEk = QStringLiteral("/fapiv1/" NORVIK_SERVICE_DOMAIN ".");
    settings.connectWebSocket = true;
    settings.systemUiMode = SystemUiMode::immersiveSticky;

    // 3. and 4.
    co_await NorvikCoreService::init(std::move(settings));
    co_await NorvikCoreService::uygulamaCalistir();
}

} // namespace

int main(int, char **argv)
{
    // The program reads no command line: Qt sees the program name only.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QGuiApplication app(argc, args);
    QGuiApplication::setApplicationName(QStringLiteral("Norvik Keral"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvik"));

    QTimer::singleShot(0, &app, [] {
        [] () -> QCoro::Task<> {
            try {
                co_await start();
            } catch (const std::exception &error) {
                std::fprintf(stderr, "norvik-keral: start-up failed: %s\n", error.what());
                QCoreApplication::exit(1);
            }
        }();
    });
    return app.exec();
}

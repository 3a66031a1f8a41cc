// The application's own start-up, reporting its first frame on standard output.
#include "norvik_core_service.h"
#include "single_instance.h"
#include "uygulama.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {
QCoro::Task<> probe()
{
    try {
        co_await norvik::sistem::baslat();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "probe: %s\n", error.what());
        QCoreApplication::exit(1);
        co_return;
    }
    QQuickWindow *window = norvik::NorvikCoreService::state()->navigatorWindow();
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }, Qt::SingleShotConnection);
}
} // namespace

int main(int argc, char **argv)
{
    // The program's single-copy check, so that its cost counts.
    norvik::SingleInstance single(QStringLiteral("norvik-keral-probe"));
    if (single.claim() != norvik::SingleInstance::Outcome::Run)
        return 1;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Norvik Keral"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvik"));
    single.listen();
    QTimer::singleShot(0, &app, [] { probe(); });
    return app.exec();
}

// Norvik Keral: describes the application and hands it to the kit's core service.
#include "uygulama.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {
QCoro::Task<> calistir()
{
    try {
        co_await norvik::sistem::baslat();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "norvik-keral: start-up failed: %s\n", error.what());
        QCoreApplication::exit(1);
    }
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

    QTimer::singleShot(0, &app, [] { calistir(); });
    return app.exec();
}

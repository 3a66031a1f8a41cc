// Norvik Keral: describes the application and hands it to the kit's core service.
#include <core/coro/start_detached.h>
#include <single_instance/single_instance.h>
#include <updater/update_host.h>
#include <uygulama.h>
#include <uygulama_surumu.h>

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
    // One copy per user session: a later start brings the running window to the front
    // and ends here.
    norvik::SingleInstance single(QStringLiteral("norvik-keral"));
    if (const auto outcome = single.claim(); outcome != norvik::SingleInstance::Outcome::Run)
        return outcome == norvik::SingleInstance::Outcome::Raised ? 0 : 1;

    // An install that a kill or a power cut interrupted is finished or undone before
    // anything reads the application's folder; then the program runs what is installed.
    norvik::updater::UpdateHost updateHost(norvik::sistem::uygulamaSurumu(),
                                           norvik::updater::UpdateHost::ownProgramPath(argv[0]));
    if (updateHost.recoverInterruptedInstall())
        updateHost.startAgain();

    // The program reads no command line: Qt sees the program name only.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QGuiApplication app(argc, args);
    QGuiApplication::setApplicationName(QStringLiteral("Norvik Keral"));
    QGuiApplication::setOrganizationName(QStringLiteral("Norvik"));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.norvik.keral"));
    single.listen();

    QTimer::singleShot(0, &app, [] { norvik::startDetached(calistir()); });
    // "Başlat" of the update page ends the event loop: the download is installed and the
    // program starts again.
    return updateHost.finish(app.exec());
}

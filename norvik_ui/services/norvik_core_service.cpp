#include "norvik_core_service.h"

#include "norvik_core_steps.h"
#include "trusted_authority.h"

#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QImageReader>
#include <QThreadPool>
#include <QTimeZone>

#include <atomic>

namespace norvik {

namespace {
NorvikServiceSettings *&settingsSlot()
{
    static NorvikServiceSettings *settings = nullptr;
    return settings;
}
socketio::Client *&socketSlot()
{
    static socketio::Client *socket = nullptr;
    return socket;
}

// Libraries the start-up needs soon are loaded on a pool thread while the GUI thread goes
// on: first the TLS backend, which the socket (step 11) needs, then the image-format
// plugins, which the first picture a page shows makes Qt Quick ask every one of what it
// reads. One thread, in that order: libraries load one at a time anyway. The GUI thread
// then finds them loaded. Quitting waits for these loads: a library must not be loading
// while the program tears down.
void preloadInBackground()
{
    static std::atomic_bool started = false;
    if (started.exchange(true))
        return;
    QThreadPool::globalInstance()->start([] {
        tls::loadBackend();
        (void)QImageReader::supportedImageFormats();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [] { QThreadPool::globalInstance()->waitForDone(); });
}
} // namespace

NorvikServiceSettings &NorvikCoreService::serviceSettings()
{
    NorvikServiceSettings *&slot = settingsSlot();
    if (!slot)
        slot = new NorvikServiceSettings; // process-wide, never released
    return *slot;
}

void NorvikCoreService::setServiceSettings(NorvikServiceSettings settings)
{
    NorvikServiceSettings *&slot = settingsSlot();
    delete slot;
    slot = new NorvikServiceSettings(std::move(settings));
}

socketio::Client *NorvikCoreService::socket()
{
    return socketSlot();
}

void NorvikCoreService::setSocket(socketio::Client *socket)
{
    socketSlot() = socket;
}

QCoro::Task<> NorvikCoreService::bildirimleriKur()
{
    co_return;
}

QCoro::Task<> NorvikCoreService::onInitialIntent()
{
    co_return;
}

QCoro::Task<> NorvikCoreService::init(NorvikServiceSettings settings)
{
    // 1. The record is ours from now on.
    setServiceSettings(std::move(settings));

    // 2. The toolkit's binding to the platform.
    if (!qGuiApp)
        throw StartupError("the GUI application object must exist before start-up");
    preloadInBackground();
    // A baked-in authority is trusted besides the system's, whose store takes a while to
    // read: that happens on a pool thread until the socket, the first to need it (step 11).
    QFuture<QList<QSslCertificate>> authorities = tls::authoritiesToTrustInBackground();

    // 3. Preferred orientations: a desktop window has no orientation to ask for; the list
    //    stays in the settings for platforms that have one.

    // 4. The complete time-zone database.
    if (QTimeZone::availableTimeZoneIds().isEmpty())
        qWarning("norvik: the time-zone database is empty; times are shown in UTC");

    // 5. and 6. The shared HTTP client and its cookie store.
    detail::httpIstemcisiKur();
    co_await detail::cerezDeposuKur();

    // 7. Translations.
    co_await detail::cevirileriYukle();

    // 8. The system UI mode concerns mobile system bars; a desktop window has none.

    // 9. and 10. The empty hooks.
    co_await bildirimleriKur();
    co_await onInitialIntent();

    try {
        tls::trust(co_await authorities);
    } catch (const std::runtime_error &e) {
        throw StartupError(e.what());
    }

    // 11. The socket.
    if (serviceSettings().connectWebSocket)
        co_await detail::soketAc();
}

} // namespace norvik

#include <services/norvik_core_service.h>

#include <core/request/server_exchange.h>
#include <migration/shared_http_client.h>
#include <services/norvik_core_steps.h>
#include <tls/trusted_authority.h>

#include <QCoro/QCoroFuture>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QNetworkInformation>
#include <QPromise>
#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>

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

struct BackgroundLoads
{
    // Opened once connections may load what they need (see preloadInBackground()).
    QPromise<void> connectionsMayLoad;
    QFuture<void> networkInformation;
};

BackgroundLoads *&backgroundLoads()
{
    static BackgroundLoads *loads = nullptr;
    return loads;
}

// Libraries and data the start-up needs are loaded on a pool thread while the GUI thread
// goes on, in the order they are needed. First what the first page needs: the font
// database (its first text; fontconfig reads every font's entry). Its pictures come
// through the kit's provider of bundled pictures, which needs no image-format plugin.
// Then what only connections need: the TLS backend, the authorities to trust when the
// build bakes one in (the system's whole store, tens of milliseconds) and the
// network-information plugins for the network watch; and last the image-format plugins,
// which Qt Quick asks all at once the first time it loads a picture file itself (later
// pages). Those wait until connectionsMayLoad opens, once the window has drawn its first
// frame (detail::connectionsMayLoad()): loaded beside it, they took the window's thread
// a few milliseconds of locks and memory, and the first frame nothing. Connections wait
// for them anyway (see tls::whenTrusted()).
// One thread: libraries load one at a time anyway, and a second one would take the
// second core from the window. Quitting waits for these loads: a library must not be
// loading while the program tears down.
void preloadInBackground()
{
    if (backgroundLoads())
        return;
    auto *loads = new BackgroundLoads; // process-wide, never released
    loads->connectionsMayLoad.start();
    QThreadPool::globalInstance()->start([] { (void)QFontDatabase::families(); });
    QFuture<void> backend =
        loads->connectionsMayLoad.future().then(QThreadPool::globalInstance(), [] { tls::loadBackend(); });
    // Each step follows the one before: a QFuture keeps a single continuation. The trust
    // is put in place on the pool thread as soon as the authorities are read, and the
    // network plugins load whatever became of them: an unreadable store is reported
    // where the trust is put in place.
    QFuture<QList<QSslCertificate>> authorities =
        backend.then(QThreadPool::globalInstance(), [] { return tls::authoritiesToTrust(); });
    loads->networkInformation = tls::trustWhenRead(authorities).then(QThreadPool::globalInstance(), [] {
        (void)QNetworkInformation::availableBackends();
    });
    // The last step takes the network step's one continuation: the network watch only
    // watches that future and chains nothing to it.
    loads->networkInformation.then(QThreadPool::globalInstance(), [] { (void)QImageReader::supportedImageFormats(); });
    backgroundLoads() = loads;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { QThreadPool::globalInstance()->waitForDone(); });
}

} // namespace

namespace detail {

void connectionsMayLoad()
{
    BackgroundLoads *loads = backgroundLoads();
    if (loads && !loads->connectionsMayLoad.future().isFinished())
        loads->connectionsMayLoad.finish();
}

QFuture<void> networkInformationLoaded()
{
    BackgroundLoads *loads = backgroundLoads();
    return loads ? loads->networkInformation : QtFuture::makeReadyFuture();
}

} // namespace detail

// The layers below read what they need of the settings from what is handed to them here,
// never from this service.
static void handDown(const NorvikServiceSettings &settings)
{
    setSharedHttpClientBaseUrl(QUrl(settings.norvikServerUrl));
    server::useRequestPrefix(settings.norvikServerIstekOnEk);
}

NorvikServiceSettings &NorvikCoreService::serviceSettings()
{
    NorvikServiceSettings *&slot = settingsSlot();
    if (!slot) {
        slot = new NorvikServiceSettings; // process-wide, never released
        handDown(*slot);
    }
    return *slot;
}

void NorvikCoreService::setServiceSettings(NorvikServiceSettings settings)
{
    NorvikServiceSettings *&slot = settingsSlot();
    delete slot;
    slot = new NorvikServiceSettings(std::move(settings));
    handDown(*slot);
}

socketio::Client *NorvikCoreService::socket()
{
    return socketSlot();
}

void NorvikCoreService::setSocket(socketio::Client *socket)
{
    socketSlot() = socket;
    server::useSocket(socket);
}

QCoro::Task<> NorvikCoreService::bildirimleriKur(NorvikNotificationSettings ayarlar)
{
    // No part of this system shows a notification: nothing to register the handler with.
    Q_UNUSED(ayarlar);
    co_return;
}

QCoro::Task<> NorvikCoreService::onInitialIntent()
{
    co_return;
}

QCoro::Task<> NorvikCoreService::init(NorvikServiceSettings settings)
{
    // The settings record is ours from now on.
    setServiceSettings(std::move(settings));

    // The toolkit's binding to the platform.
    if (!qGuiApp)
        throw ServiceError("the GUI application object must exist before start-up");
    preloadInBackground();
    // A baked-in authority is trusted besides the system's, whose store takes a while to
    // read: that happens on the pool thread (preloadInBackground()), and secure
    // connections wait for it (see tls::whenTrusted()). One that cannot be read does not
    // build (platform/tls).

    // Preferred orientations: a desktop window has no orientation to ask for; the list
    // stays in the settings for platforms that have one.

    // The complete time-zone database.
    if (QTimeZone::availableTimeZoneIds().isEmpty())
        qWarning("norvik: the time-zone database is empty; times are shown in UTC");

    // The shared HTTP client and its cookie store.
    detail::httpIstemcisiKur();
    co_await detail::cerezDeposuKur();

    // The translations.
    co_await detail::cevirileriYukle();

    // The system UI mode concerns mobile system bars; a desktop window has none.

    // The notification and initial-intent hooks (empty on the desktop).
    co_await bildirimleriKur();
    co_await onInitialIntent();

    // The socket, when the settings ask for one.
    if (serviceSettings().connectWebSocket)
        co_await detail::soketAc();

    // A start-up that mounts a window (uygulamaCalistir(), called straight after this)
    // lets connections load once the window has drawn; one that mounts none, at once.
    QTimer::singleShot(0, qApp, [] {
        if (!state()->navigatorWindow())
            detail::connectionsMayLoad();
    });
}

} // namespace norvik

// The core service's socket: device identity, the device announcement and start-up step 11.
#include "device_announcing_middleware.h"
#include "device_info.h"
#include "norvik_core_service.h"
#include "norvik_core_steps.h"
#include "object_id.h"
#include "shared_http_client.h"
#include "socketio_client.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <vector>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcCoreSocket, "norvik.socket")

namespace norvik {

namespace {

using Json = nlohmann::ordered_json;

const QString kDeviceIdKey = QStringLiteral("device_id");
const QString kAnnouncementEvent = QStringLiteral("Norvik.sistem.io.cihaz.baglandi");

// Announcements whose acknowledgement was dropped, waiting for their resumption on a
// later turn of the event loop. Should the loop never turn again (the application is
// ending), they are resumed when it is torn down, so that no frame is left suspended.
class LateResumptions
{
public:
    static void post(std::coroutine_handle<> handle)
    {
        static bool registered = false;
        if (!registered) {
            registered = true;
            qAddPostRoutine(&LateResumptions::resumeAll);
        }
        waiting().push_back(handle);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { take(handle); }, Qt::QueuedConnection);
    }

private:
    static std::vector<std::coroutine_handle<>> &waiting()
    {
        static std::vector<std::coroutine_handle<>> list;
        return list;
    }
    static void take(std::coroutine_handle<> handle)
    {
        auto &list = waiting();
        const auto it = std::find(list.begin(), list.end(), handle);
        if (it == list.end())
            return;
        list.erase(it);
        handle.resume();
    }
    static void resumeAll()
    {
        while (!waiting().empty())
            take(waiting().front());
    }
};

// Awaits the server's acknowledgement of one emit. The client drops the callback when the
// connection ends first; the coroutine is then resumed with an error instead of being
// left suspended for ever (which would leak its frame).
class AckAwaiter
{
public:
    AckAwaiter(socketio::Client &socket, QString event, Json args)
        : m_socket(socket), m_event(std::move(event)), m_args(std::move(args)), m_state(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_state->handle = handle;
        auto resumer = std::make_shared<Resumer>(m_state);
        m_socket.emitEvent(m_event, std::move(m_args), [resumer](const Json &reply) { resumer->answer(reply); });
    }

    Json await_resume()
    {
        if (!m_state->value)
            throw std::runtime_error("the connection ended before the server acknowledged the announcement");
        return std::move(*m_state->value);
    }

private:
    struct State
    {
        std::coroutine_handle<> handle;
        std::optional<Json> value;
    };
    struct Resumer
    {
        explicit Resumer(std::shared_ptr<State> s) : state(std::move(s)) {}
        Resumer(const Resumer &) = delete;
        Resumer &operator=(const Resumer &) = delete;
        ~Resumer()
        {
            if (done || !state->handle)
                return;
            // Dropped unanswered: resume on a later turn, outside the client's own call.
            LateResumptions::post(state->handle);
        }
        void answer(const Json &reply)
        {
            if (done)
                return;
            done = true;
            state->value = reply.is_array() && !reply.empty() ? reply.front() : Json();
            state->handle.resume();
        }
        std::shared_ptr<State> state;
        bool done = false;
    };

    socketio::Client &m_socket;
    QString m_event;
    Json m_args;
    std::shared_ptr<State> m_state;
};

// Online unless the platform says there is no connection at all (a local network counts,
// as a connection kind other than "none").
bool anyInterfaceUp()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        if (flags.testFlag(QNetworkInterface::IsLoopBack) || !flags.testFlag(QNetworkInterface::IsUp)
            || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        if (!i.addressEntries().isEmpty())
            return true;
    }
    return false;
}

void applyReachability(QNetworkInformation::Reachability r)
{
    bool online = false;
    switch (r) {
    case QNetworkInformation::Reachability::Disconnected:
        online = false;
        break;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        online = true;
        break;
    case QNetworkInformation::Reachability::Unknown:
        online = anyInterfaceUp(); // the backend cannot tell: look for ourselves
        break;
    }
    NorvikCoreService::state()->setInternetBagli(online);
}

void lookAtInterfaces()
{
    NorvikCoreService::state()->setInternetBagli(anyInterfaceUp());
}

#ifdef Q_OS_LINUX
// The kernel announces every link and address change on a route netlink socket: a look
// right after each one shows a drop at once instead of at the next periodic look.
bool lookOnKernelAnnouncements(QObject *owner)
{
    const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd < 0)
        return false;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
        // What changed does not matter, only that something did; an overrun (ENOBUFS)
        // ends the drain the same way and is covered by the look that follows.
        char buffer[8192];
        while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
        }
        lookAtInterfaces();
    });
    QObject::connect(notifier, &QObject::destroyed, [fd] { ::close(fd); });
    return true;
}
#endif

// The platform's reachability when the default backend (NetworkManager's) loads, else
// the network interfaces. Qt's "glib" backend is no substitute: without NetworkManager
// glib watches through netlink, whose monitor never notifies a connectivity change,
// the one thing that backend listens to, so it keeps its first answer for ever.
void startWatching()
{
    QNetworkInformation *info = nullptr;
    if (QNetworkInformation::loadDefaultBackend())
        info = QNetworkInformation::instance();
    if (info && info->supports(QNetworkInformation::Feature::Reachability)) {
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, NorvikCoreService::state(),
                         &applyReachability);
        applyReachability(info->reachability());
        return;
    }
    qCInfo(lcCoreSocket) << "no network information backend: watching the network interfaces";
    // Both live for the process. The periodic look stays even with the announcements, as
    // the net under them should the socket stop delivering.
#ifdef Q_OS_LINUX
    if (!lookOnKernelAnnouncements(NorvikCoreService::state()))
        qCWarning(lcCoreSocket) << "no route netlink socket: the network interfaces are looked at every 3 s only";
#endif
    auto *timer = new QTimer(NorvikCoreService::state());
    QObject::connect(timer, &QTimer::timeout, timer, &lookAtInterfaces);
    timer->start(3000);
    lookAtInterfaces();
}

// Qt loads every network-information plugin to find the default one, and GLib, GIO and
// D-Bus libraries with them. When the start-up's pool thread is loading them, the watch
// starts once they are in, on the state's thread, rather than this thread waiting.
void watchNetwork()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QFuture<void> loaded = detail::networkInformationLoaded();
    if (loaded.isFinished())
        startWatching();
    else
        loaded.then(NorvikCoreService::state(), &startWatching);
}

} // namespace

QCoro::Task<QString> NorvikCoreService::getDeviceID()
{
    QSettings settings;
    const QString stored = settings.value(kDeviceIdKey).toString();
    if (!stored.isEmpty())
        co_return stored;
    const QString id = device::newObjectId();
    settings.setValue(kDeviceIdKey, id);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw std::runtime_error("the device identifier could not be stored in the preferences");
    co_return id;
}

QCoro::Task<nlohmann::ordered_json> NorvikCoreService::getDeviceInfo()
{
    co_return device::deviceInfoOrError();
}

QCoro::Task<nlohmann::ordered_json> NorvikCoreService::ioEmit(nlohmann::ordered_json map)
{
    Json announcement = Json::object();
    announcement["kullanici_kimlik"] = nullptr;
    const QString deviceId = co_await getDeviceID();
    announcement["cihaz_kimlik"] = deviceId.toStdString();
    announcement["cihaz_tipi"] = "desktop";
    announcement["uygulama"] = serviceSettings().appSettings.uygulamaIsmi.toStdString();
    announcement["cihaz_bilgi"] = co_await getDeviceInfo();
    // Extras last; a shared key keeps its place and takes the extra's value.
    const Json &extras = serviceSettings().deviceEventExtras;
    if (extras.is_object()) {
        for (const auto &[key, value] : extras.items())
            announcement[key] = value;
    }

    socketio::Client *client = socket();
    if (!client)
        throw std::logic_error("ioEmit needs the socket, which init() creates only when the socket is on");
    Json args = Json::array();
    args.push_back(std::move(map));
    args.push_back(Json::object({{"Norvik", std::move(announcement)}}));
    co_return co_await AckAwaiter(*client, kAnnouncementEvent, std::move(args));
}

namespace detail {

QCoro::Task<> soketAc()
{
    NorvikServiceSettings &settings = NorvikCoreService::serviceSettings();

    // 1. WebSocket only, reconnection on (the client's defaults).
    socketio::ClientOptions options;
    options.url = QUrl(settings.norvikWebSocketUrl);
    options.reconnection = true;

    // 2. The handshake headers.
    const QString deviceId = co_await NorvikCoreService::getDeviceID();
    options.extraHeaders = {
        {QByteArrayLiteral("uygulama"), settings.appSettings.uygulamaIsmi.toUtf8()},
        {QByteArrayLiteral("cihaz_uuid"), deviceId.toUtf8()},
    };

    // The cookies this client holds for the server go with the upgrade request, as a
    // browser's do for its own site: they tell the server whose session the socket is.
    // Only for the server's own origin; a socket elsewhere gets none.
    options.cookieHeader = [](const QUrl &upgradeUrl) -> QByteArray {
        SharedHttpClient &http = sharedHttpClient();
        if (!sameOrigin(upgradeUrl, http.baseUrl()))
            return {};
        QUrl asRequest = upgradeUrl;
        asRequest.setScheme(upgradeUrl.scheme() == QLatin1String("wss") ? QStringLiteral("https") : QStringLiteral("http"));
        return http.cookieHeaderFor(asRequest);
    };

    // 3. Automatic connection; the socket lives for the process.
    options.autoConnect = true;
    auto *client = new socketio::Client(std::move(options));
    NorvikCoreService::setSocket(client);

    // 4. The network connection.
    watchNetwork();

    // 5. The middleware, then the connection flag (registered after it, so the
    //    announcement starts before wsBagli turns on). The flag follows the socket with
    //    or without a middleware: a socket that connects is connected either way.
    if (settings.socketMiddleWare)
        settings.socketMiddleWare(*client);
    client->on(QStringLiteral("connect"), [](const socketio::Json &) { NorvikCoreService::state()->setWsBagli(true); });
    client->on(QStringLiteral("disconnect"),
               [](const socketio::Json &) { NorvikCoreService::state()->setWsBagli(false); });

    // 6. Connect; the connection itself is not awaited. While the pool thread still loads
    //    the TLS backend, the connection starts once it is in: opening now would make this
    //    thread wait for it instead of going on with the first page.
    QFuture<void> tls = detail::tlsBackendLoaded();
    if (tls.isFinished())
        client->connect();
    else
        tls.then(client, [client] { client->connect(); });
}

} // namespace detail

} // namespace norvik

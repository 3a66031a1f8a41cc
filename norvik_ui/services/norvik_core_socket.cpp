// The core service's socket: device identity, the device announcement and opening the socket.
#include <device/device_info.h>
#include <device/object_id.h>
#include <migration/shared_http_client.h>
#include <network_watch/network_watch.h>
#include <services/device_announcing_middleware.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <coroutine>
#include <memory>
#include <stdexcept>
#include <vector>

namespace norvik {

namespace {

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
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [handle] { take(handle); }, Qt::QueuedConnection);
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
            throw ServiceError("the connection ended before the server acknowledged the announcement");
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
        throw ServiceError("the device identifier could not be stored in the preferences");
    co_return id;
}

QCoro::Task<Json> NorvikCoreService::getDeviceInfo()
{
    co_return device::deviceInfoOrError();
}

QCoro::Task<Json> NorvikCoreService::ioEmit(Json map)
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
        throw ServiceError("ioEmit needs the socket, which init() creates only when the socket is on");
    Json args = Json::array();
    args.push_back(std::move(map));
    args.push_back(Json::object({{"Norvik", std::move(announcement)}}));
    co_return co_await AckAwaiter(*client, kAnnouncementEvent, std::move(args));
}

namespace detail {

QCoro::Task<> soketAc()
{
    NorvikServiceSettings &settings = NorvikCoreService::serviceSettings();

    // WebSocket only, reconnection on (the client's defaults).
    socketio::ClientOptions options;
    options.url = QUrl(settings.norvikWebSocketUrl);
    options.reconnection = true;

    // The handshake headers.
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
        asRequest.setScheme(upgradeUrl.scheme() == QLatin1String("wss") ? QStringLiteral("https")
                                                                        : QStringLiteral("http"));
        return http.cookieHeaderFor(asRequest);
    };

    // The socket lives for the process and connects by itself, once the authorities to
    // trust are in place (below): the client's own automatic connection would start on
    // the next turn of the event loop, before them, load the TLS backend on this thread
    // beside the first frame, and fail to verify a server of the baked authority.
    options.autoConnect = false;
    auto *client = new socketio::Client(std::move(options));
    NorvikCoreService::setSocket(client);

    // The network connection: one watch for the process, however often the socket opens.
    static NetworkWatch *watch = nullptr;
    if (!watch) {
        watch = new NetworkWatch(NorvikCoreService::state());
        QObject::connect(watch, &NetworkWatch::onlineChanged, NorvikCoreService::state(),
                         &NorvikCoreState::setInternetBagli);
        watch->start(detail::networkInformationLoaded());
    }

    // The middleware, then the connection flag (registered after it, so the announcement
    // starts before wsBagli turns on). The flag follows the socket with or without a
    // middleware: a socket that connects is connected either way.
    if (settings.socketMiddleWare)
        settings.socketMiddleWare(*client);
    client->on(QStringLiteral("connect"), [](const Json &) { NorvikCoreService::state()->setWsBagli(true); });
    client->on(QStringLiteral("disconnect"), [](const Json &) { NorvikCoreService::state()->setWsBagli(false); });

    // Connect; the connection itself is not awaited. While the pool thread still loads the
    // TLS backend and the authorities to trust, the connection starts once they are in:
    // opening now would make this thread wait for the backend instead of going on with
    // the first page, and could not verify a server of the baked authority. The
    // authorities are read after the backend, so once they are in, both are.
    tls::whenTrusted(client, [client] { client->connectToServer(); });
}

} // namespace detail

} // namespace norvik

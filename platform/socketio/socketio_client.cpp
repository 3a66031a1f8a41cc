#include <socketio/socketio_client.h>

#include <http/http_rules.h>
#include <log/log_text.h>
#include <socketio/packet_codec.h>
#include <socketio/reconnect_backoff.h>

#include <QDateTime>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslError>
#include <QStringEncoder>
#include <QTimer>
#include <QUrlQuery>
#include <QVarLengthArray>
#include <QWebSocket>

#include <deque>
#include <map>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcSocket, "norvik.socket")

namespace norvik::socketio {

namespace {

constexpr qint64 kReadBufferBytes = 64 * 1024;
constexpr qint64 kLargestFrameHeaderBytes = 14;

using codec::EngineType;
using codec::PacketType;

// Names the client itself delivers; a server event with one of them would fake a
// connection change, and an emit with one of them is a programming error.
bool isReservedName(const QString &name)
{
    // The match is exact and case sensitive. The client's own "connect", "disconnect" and
    // "connect_error" do not pass this check, because they are given straight to deliver().
    static const QStringList reserved{QStringLiteral("connect"),     QStringLiteral("connect_error"),
                                      QStringLiteral("disconnect"),  QStringLiteral("disconnecting"),
                                      QStringLiteral("newListener"), QStringLiteral("removeListener")};
    return reserved.contains(name);
}

// Everything the server sends is outside text: escaped and cut before it is logged.
QString shortened(std::string_view text)
{
    return log::outsideText(text);
}

QString shortened(const QString &text)
{
    return log::outsideText(text);
}

// One subscription, shared between the listener table, the copies deliver() iterates over and,
// weakly, the unsubscribe function. on() fills plain and onWithAck() fills withAck; deliver()
// tries plain first, so an entry with both would never use withAck.
struct ListenerEntry
{
    Client::Listener plain;
    Client::AckListener withAck;
    // Cleared on unsubscribe, so that a delivery already under way skips the entry although its
    // copy of the list still holds it.
    bool alive = true;
};

// An emit made without an accepted connection. Its ack callback stays here without an id until
// sendEvent() assigns one, so ending a connection does not release it with the pending acks.
struct BufferedEmit
{
    QString event;
    Json args;
    Client::AckCallback ack;
};

// A server event that came before the connection was accepted.
struct HeldEvent
{
    QString event;
    Json args;
    std::optional<std::uint64_t> ackId;
};

} // namespace

struct Client::Private
{
    // The normal climb is Idle, Opening, Handshaking, Joining, Connected. endConnection() falls
    // back to Idle from any of the last four and may go on to Waiting, from which the timer or
    // connectToServer() leads to Opening again.
    enum class State {
        Idle,        // not connected and not trying (before connectToServer(), after disconnectFromServer())
        Waiting,     // waiting for the next reconnection attempt
        Opening,     // WebSocket handshake under way
        Handshaking, // WebSocket open, waiting for the Engine.IO open packet
        Joining,     // Socket.IO CONNECT sent, waiting for its answer
        Connected,
    };

    Client *q = nullptr;
    ClientOptions options;
    State state = State::Idle;
    bool wanted = false; // connectToServer() was asked for and no disconnectFromServer() since
    QWebSocket *ws = nullptr;
    quint64 generation = 0; // bumped whenever a transport is dropped; stale callbacks check it
    QString id;
    codec::OpenInfo open;
    qint64 pingDeadlineWallMs = 0;
    QTimer heartbeat;
    QTimer connectTimer;
    QTimer reconnectTimer;
    int attempts = 0;
    std::uint64_t nextAckId = 0;
    std::map<std::uint64_t, AckCallback> pendingAcks;
    std::deque<BufferedEmit> buffer;
    std::deque<HeldEvent> held;
    QHash<QString, std::vector<std::shared_ptr<ListenerEntry>>> listeners;
    // The text of the frame being handled, as UTF-8 (QWebSocket hands over UTF-16). Nothing
    // reads it once the frame's packet is decoded, so a listener that runs a nested event
    // loop may see it reused.
    std::string frameText;
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};

    [[nodiscard]] QUrl endpoint() const
    {
        QUrl url = options.url;
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https"))
            url.setScheme(QStringLiteral("wss"));
        else if (scheme == QLatin1String("http"))
            url.setScheme(QStringLiteral("ws"));
        // The path and query of options.url are replaced, not extended: anything given there is
        // lost, and only host, port and user information carry over. A scheme other than http or
        // https is kept as it is.
        url.setPath(options.path);
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
        query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
        url.setQuery(query);
        url.setFragment(QString());
        return url;
    }

    void openTransport()
    {
        dropTransport(false);
        state = State::Opening;
        const quint64 gen = generation;
        ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, q);
        const qint64 largest = std::max<qint64>(options.maxIncomingMessageBytes, 1024);
        ws->setMaxAllowedIncomingMessageSize(static_cast<quint64>(largest));
        ws->setMaxAllowedIncomingFrameSize(static_cast<quint64>(largest));
        QObject::connect(ws, &QWebSocket::connected, q, [this, gen] {
            if (gen == generation && state == State::Opening)
                state = State::Handshaking;
        });
        QObject::connect(ws, &QWebSocket::textMessageReceived, q, [this, gen](const QString &message) {
            if (gen != generation)
                return;
            // Into one buffer kept for every frame: no allocation per message.
            frameText.resize(static_cast<std::size_t>(utf8.requiredSpace(message.size())));
            char *end = utf8.appendToBuffer(frameText.data(), message);
            frameText.resize(static_cast<std::size_t>(end - frameText.data()));
            onFrame(frameText);
        });
        QObject::connect(ws, &QWebSocket::binaryMessageReceived, q, [this, gen](const QByteArray &message) {
            if (gen == generation)
                qCWarning(lcSocket) << "ignored a binary frame of" << message.size()
                                    << "bytes: binary attachments are not used";
        });
        QObject::connect(ws, &QWebSocket::sslErrors, q, [](const QList<QSslError> &errors) {
            // Never ignored: the handshake fails and the client retries later.
            for (const QSslError &e : errors)
                qCWarning(lcSocket) << "TLS error:" << e.errorString();
        });
        QObject::connect(ws, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), q,
                         [this, gen](QAbstractSocket::SocketError error) {
                             if (gen != generation)
                                 return;
                             if (error == QAbstractSocket::RemoteHostClosedError) {
                                 qCInfo(lcSocket) << "the server closed the connection";
                                 lost(QStringLiteral("transport close"));
                                 return;
                             }
                             // The error text can carry the server's own reason phrase.
                             qCWarning(lcSocket).noquote()
                                 << "transport error:" << shortened(ws ? ws->errorString() : QString());
                             lost(QStringLiteral("transport error"));
                         });
        QObject::connect(ws, &QWebSocket::disconnected, q, [this, gen] {
            if (gen == generation)
                lost(QStringLiteral("transport close"));
        });

        const QUrl url = endpoint();
        QNetworkRequest request(url);
        for (const auto &[name, value] : options.extraHeaders)
            request.setRawHeader(name, value);
        if (options.cookieHeader) {
            const QByteArray cookies = options.cookieHeader(url);
            if (!cookies.isEmpty() && http::headerSafe(cookies))
                request.setRawHeader("Cookie", cookies);
        }
        if (options.connectTimeoutMs > 0)
            connectTimer.start(options.connectTimeoutMs);
        ws->open(request);
        boundReadBuffer(largest, gen);
    }

    // Unbounded, the socket takes in at once all the system has received: when the server
    // outpaces the listeners that is the whole receive window (tens of MiB on a fast link),
    // held three times over (raw, in TLS, decrypted). Bounded, what waits stays with the
    // system and the server slows down to match. But QWebSocket reads a frame only once
    // all of it is buffered: a frame larger than the bound would never be read. So the
    // bound is lifted, up to the largest frame allowed, when a readyRead of its socket (a
    // child it creates in open()) leaves the buffer full, and set again after the frame.
    void boundReadBuffer(qint64 largest, quint64 gen)
    {
        auto *socket = ws->findChild<QAbstractSocket *>();
        if (!socket)
            return; // a QWebSocket made otherwise: left unbounded
        ws->setReadBufferSize(kReadBufferBytes);
        QObject::connect(socket, &QIODevice::readyRead, q, [this, socket, largest, gen] {
            if (gen == generation && ws->readBufferSize() == kReadBufferBytes
                && socket->bytesAvailable() >= kReadBufferBytes)
                ws->setReadBufferSize(largest + kLargestFrameHeaderBytes);
        });
        QObject::connect(ws, &QWebSocket::textFrameReceived, q, [this, gen] {
            if (gen == generation && ws->readBufferSize() != kReadBufferBytes)
                ws->setReadBufferSize(kReadBufferBytes);
        });
    }

    // Lets go of the current WebSocket without telling anybody. A polite close sends the
    // close frame first; a dead link is aborted.
    void dropTransport(bool polite)
    {
        // Raised even when there is no socket, so that calling this always invalidates earlier
        // callbacks and responders.
        ++generation;
        heartbeat.stop();
        connectTimer.stop();
        if (!ws)
            return;
        QWebSocket *old = std::exchange(ws, nullptr);
        // Cut the signals before close() or abort(): both can emit disconnected(), which would
        // otherwise lead back into lost() while the connection is being ended.
        QObject::disconnect(old, nullptr, q, nullptr);
        // Without a parent the socket can outlive the client long enough to finish its closing
        // handshake; from here on deleteLater() is what frees it.
        old->setParent(nullptr);
        if (polite && old->state() == QAbstractSocket::ConnectedState) {
            QObject::connect(old, &QWebSocket::disconnected, old, &QObject::deleteLater);
            // Upper bound for a peer that never answers the close frame. The socket is the timer's
            // context, so the call is dropped if disconnected() has already led to its deletion.
            QTimer::singleShot(3000, old, &QObject::deleteLater);
            old->close();
        } else {
            old->abort();
            old->deleteLater();
        }
    }

    void sendFrame(const std::string &frame)
    {
        if (ws)
            ws->sendTextMessage(QString::fromStdString(frame));
    }

    void onFrame(const std::string &frame)
    {
        const auto decoded = codec::decodeEngine(frame);
        if (const auto *err = std::get_if<codec::DecodeError>(&decoded)) {
            qCWarning(lcSocket).noquote() << "ignored a frame (" << err->reason.c_str() << "):" << shortened(frame);
            return;
        }
        // The packet's data is a view into frame, which stays alive for the duration of this call.
        // Whatever must last longer is copied by the decoders or into a QString.
        const auto packet = std::get<codec::EnginePacket>(decoded);
        // True once onOpen() has accepted the server's timings; before that a ping could not
        // re-arm the heartbeat with meaningful values.
        const bool opened = state == State::Joining || state == State::Connected;
        switch (packet.type) {
        case EngineType::Open: onOpen(packet.data); return;
        case EngineType::Ping:
            if (!opened) {
                qCWarning(lcSocket) << "ignored a ping before the open packet";
                return;
            }
            // A pong returns the ping's data unchanged, as Engine.IO requires for probes.
            sendFrame(codec::encodeEngine(EngineType::Pong, packet.data));
            armHeartbeat();
            return;
        case EngineType::Close:
            qCInfo(lcSocket) << "the server closed the transport";
            lost(QStringLiteral("transport close"));
            return;
        case EngineType::Message:
            if (!opened) {
                qCWarning(lcSocket).noquote() << "ignored a message before the open packet:" << shortened(frame);
                return;
            }
            onPacket(packet.data);
            return;
        case EngineType::Pong:
        case EngineType::Upgrade:
        case EngineType::Noop: qCDebug(lcSocket) << "ignored Engine.IO packet" << static_cast<int>(packet.type); return;
        }
    }

    void onOpen(std::string_view data)
    {
        if (state != State::Handshaking) {
            qCWarning(lcSocket) << "ignored an unexpected open packet";
            return;
        }
        const auto decoded = codec::decodeOpen(data);
        if (const auto *err = std::get_if<codec::DecodeError>(&decoded)) {
            // Without its timings the link cannot be watched: start over.
            qCWarning(lcSocket).noquote() << "unusable open packet (" << err->reason.c_str() << "):" << shortened(data);
            lost(QStringLiteral("parse error"));
            return;
        }
        open = std::get<codec::OpenInfo>(decoded);
        // Set before CONNECT goes out, since onConnectAnswer() and onConnectError() accept an
        // answer only while Joining. The heartbeat also starts now, because the server may ping
        // before it answers.
        state = State::Joining;
        armHeartbeat();
        codec::Packet connectPacket;
        connectPacket.type = PacketType::Connect;
        sendFrame(codec::encodeMessageFrame(connectPacket));
    }

    // Only a ping from the server re-arms the watch: traffic we send proves nothing.
    void armHeartbeat()
    {
        // The server pings once per interval and is granted the timeout on top. With an interval
        // of 25000 and a timeout of 20000, the link counts as dead 45000 ms after the last ping.
        const qint64 window = open.pingInterval + open.pingTimeout;
        pingDeadlineWallMs = QDateTime::currentMSecsSinceEpoch() + window;
        heartbeat.start(static_cast<int>(window));
    }

    [[nodiscard]] bool pingExpiredByWallClock() const
    {
        return pingDeadlineWallMs > 0 && QDateTime::currentMSecsSinceEpoch() > pingDeadlineWallMs;
    }

    // Reached from the heartbeat timer, or from emitEvent() when the wall clock shows that the
    // deadline has passed.
    void onPingTimeout()
    {
        qCWarning(lcSocket) << "no ping from the server within" << (open.pingInterval + open.pingTimeout)
                            << "ms: the connection is dead";
        lost(QStringLiteral("ping timeout"));
    }

    void onPacket(std::string_view data)
    {
        auto decoded = codec::decodePacket(data);
        if (const auto *err = std::get_if<codec::DecodeError>(&decoded)) {
            qCWarning(lcSocket).noquote() << "ignored a packet (" << err->reason.c_str() << "):" << shortened(data);
            return;
        }
        // Not const and local to this call: the handlers below get references into it, and they
        // stay valid while listeners run, even if one of them ends the connection.
        codec::Packet &packet = std::get<codec::Packet>(decoded);
        if (packet.nsp != "/") {
            qCWarning(lcSocket).noquote() << "ignored a packet for namespace" << shortened(packet.nsp);
            return;
        }
        switch (packet.type) {
        case PacketType::Connect: onConnectAnswer(packet.data); return;
        case PacketType::ConnectError: onConnectError(packet.data); return;
        case PacketType::Disconnect:
            if (state != State::Joining && state != State::Connected)
                return;
            qCInfo(lcSocket) << "the server disconnected this socket";
            // As the reference client: a deliberate server disconnect is not retried.
            wanted = false;
            endConnection(QStringLiteral("io server disconnect"), true);
            return;
        case PacketType::Event: onEvent(packet); return;
        case PacketType::Ack: onAck(packet); return;
        case PacketType::BinaryEvent:
        case PacketType::BinaryAck:
            qCWarning(lcSocket) << "ignored a binary packet: binary attachments are not used";
            return;
        }
    }

    void onConnectAnswer(const Json &data)
    {
        if (state != State::Joining) {
            qCWarning(lcSocket) << "ignored an unexpected CONNECT";
            return;
        }
        // A missing, non-string or empty identifier is refused alike, and the state stays Joining.
        const auto sid = data.is_object() ? data.find("sid") : data.end();
        if (!data.is_object() || sid == data.end() || !sid->is_string()
            || sid->get_ref<const std::string &>().empty()) {
            // The connection time-out starts the next attempt.
            qCWarning(lcSocket) << "ignored a CONNECT answer without a socket identifier";
            return;
        }
        connectTimer.stop();
        // Set before anything is sent or delivered: responders for early events refuse to reply
        // unless the state is Connected, and a listener's own emit would be buffered instead of
        // sent.
        state = State::Connected;
        id = QString::fromStdString(sid->get<std::string>());
        attempts = 0;
        qCInfo(lcSocket).noquote() << "connected as" << shortened(id);

        // Emits made while disconnected go out first, in their order, as the reference does.
        std::deque<BufferedEmit> waiting;
        // Taken out first, so the loop walks a private queue that emits made meanwhile cannot
        // change.
        waiting.swap(buffer);
        for (BufferedEmit &e : waiting)
            sendEvent(e.event, std::move(e.args), std::move(e.ack));

        // Then the server's events that came before this answer, in their order and
        // before "connect", as the reference client delivers them. A listener may end
        // the connection or the client meanwhile: the rest is then dropped.
        QPointer<Client> guard(q);
        const quint64 gen = generation;
        std::deque<HeldEvent> early;
        early.swap(held);
        for (HeldEvent &e : early) {
            deliver(e.event, e.args, e.ackId);
            // The guard has to be tested first, since a deleted client takes this object with it.
            // The generation catches a listener that disconnected and connected again, which the
            // state alone might not show.
            if (!guard || generation != gen || state != State::Connected)
                return;
        }

        Q_EMIT q->connectedChanged(true);
        if (guard)
            deliver(QStringLiteral("connect"), Json::array(), std::nullopt);
    }

    void onConnectError(const Json &data)
    {
        if (state != State::Joining) {
            qCWarning(lcSocket) << "ignored an unexpected CONNECT_ERROR";
            return;
        }
        // The text is for the log only; listeners get the whole data. If data is null, the log
        // says "refused", while endConnection() gives listeners an object whose message is
        // "connect error".
        const std::string message = data.is_object() && data.contains("message") && data["message"].is_string()
                                        ? data["message"].get<std::string>()
                                    : data.is_string() ? data.get<std::string>()
                                                       : std::string("refused");
        qCWarning(lcSocket).noquote() << "the server refused the connection:" << shortened(message);
        endConnection(QStringLiteral("connect error"), false, data);
    }

    void onEvent(codec::Packet &packet)
    {
        if (state != State::Connected && state != State::Joining) {
            qCWarning(lcSocket) << "ignored an event outside a connection";
            return;
        }
        const QString name = QString::fromStdString(packet.data.front().get<std::string>());
        if (isReservedName(name)) {
            qCWarning(lcSocket).noquote() << "ignored a server event with the reserved name" << shortened(name);
            return;
        }
        // The arguments are the packet's array without the name: moved, not copied.
        Json args = std::move(packet.data);
        args.erase(args.begin());
        if (state == State::Joining) {
            // Some servers emit from their connection handlers before they answer CONNECT.
            hold(name, std::move(args), packet.ackId);
            return;
        }
        deliver(name, args, packet.ackId);
    }

    // Keeps at most maxHeldEvents and gives up the oldest first: with a limit of 2 and a, b held,
    // a new c leaves b, c. A limit of zero or less turns holding off. The server gets no reply for
    // a dropped event that asked for one.
    void hold(QString event, Json args, std::optional<std::uint64_t> ackId)
    {
        if (options.maxHeldEvents <= 0) {
            qCWarning(lcSocket).noquote()
                << "ignored the event" << shortened(event) << "before the connection was accepted";
            return;
        }
        while (held.size() >= static_cast<std::size_t>(options.maxHeldEvents)) {
            qCWarning(lcSocket).noquote()
                << "too many events before the connection was accepted: dropped" << shortened(held.front().event);
            held.pop_front();
        }
        held.push_back({std::move(event), std::move(args), ackId});
    }

    void onAck(const codec::Packet &packet)
    {
        if (state != State::Connected) {
            qCWarning(lcSocket) << "ignored an ACK outside a connection";
            return;
        }
        const auto it = pendingAcks.find(*packet.ackId);
        if (it == pendingAcks.end()) {
            qCWarning(lcSocket) << "ignored an ACK for unknown id" << *packet.ackId;
            return;
        }
        // Moved out and erased before the call, because the callback may emit or disconnect and so
        // change the map. It also means that a repeated ACK for the same id finds nothing and is
        // ignored.
        AckCallback callback = std::move(it->second);
        pendingAcks.erase(it);
        if (callback)
            invokeSafely("ack", [&] { callback(packet.data); });
    }

    // Runs f at once on the calling thread. A throw ends that one callback; deliver() then
    // continues with the next listener.
    template<typename F>
    void invokeSafely(const char *what, F &&f)
    {
        // A throwing callback must not unwind through the event loop.
        try {
            f();
        } catch (const std::exception &e) {
            qCWarning(lcSocket) << what << "callback threw:" << e.what();
        } catch (...) {
            qCWarning(lcSocket) << what << "callback threw";
        }
    }

    void deliver(const QString &event, const Json &args, std::optional<std::uint64_t> ackId)
    {
        const auto found = listeners.constFind(event);
        if (found == listeners.cend() || found->empty()) {
            if (ackId)
                qCDebug(lcSocket).noquote() << "no listener answers the acknowledgement of" << shortened(event);
            return;
        }
        // Listeners may subscribe or unsubscribe while they run: iterate over a copy (on
        // the stack for a few listeners), and skip the ones removed meanwhile.
        const QVarLengthArray<std::shared_ptr<ListenerEntry>, 4> snapshot(found->cbegin(), found->cend());
        AckResponder responder;
        if (ackId) {
            auto answered = std::make_shared<bool>(false);
            QPointer<Client> client(q);
            const quint64 gen = generation;
            const std::uint64_t id = *ackId;
            responder = [client, gen, id, answered](const Json &replyArgs) {
                if (*answered)
                    return;
                *answered = true;
                if (!client || client->d->generation != gen || client->d->state != State::Connected) {
                    qCDebug(lcSocket) << "dropped an acknowledgement for a connection that ended";
                    return;
                }
                codec::Packet ack;
                ack.type = PacketType::Ack;
                ack.ackId = id;
                ack.data = replyArgs.is_array() ? replyArgs : Json::array({replyArgs});
                client->d->sendFrame(codec::encodeMessageFrame(ack));
            };
        } else {
            responder = [](const Json &) {};
        }
        QPointer<Client> guard(q);
        for (const auto &entry : snapshot) {
            if (!entry->alive)
                continue;
            if (entry->plain)
                invokeSafely("listener", [&] { entry->plain(args); });
            else if (entry->withAck)
                invokeSafely("listener", [&] { entry->withAck(args, responder); });
            if (!guard)
                return; // a listener deleted the client
        }
    }

    // Sends at once, so callers must have reached Connected. args must be an array: event chat
    // with ["hi",7] becomes ["chat","hi",7].
    void sendEvent(const QString &event, Json args, AckCallback ack)
    {
        codec::Packet packet;
        packet.type = PacketType::Event;
        Json data = Json::array();
        data.push_back(event.toStdString());
        for (auto &a : args)
            data.push_back(std::move(a));
        packet.data = std::move(data);
        if (ack) {
            const std::uint64_t ackId = nextAckId++;
            packet.ackId = ackId;
            // Registered before the frame is sent, so that the id is known by the time an answer
            // can come in. Without a callback no id is used and the server is not asked for an
            // ACK.
            pendingAcks.emplace(ackId, std::move(ack));
        }
        sendFrame(codec::encodeMessageFrame(packet));
    }

    // Same oldest-first limit as hold(). The ack callback of a dropped emit is destroyed without
    // being called, so its owner is not told.
    void buffer_(QString event, Json args, AckCallback ack)
    {
        if (options.maxBufferedEmits <= 0) {
            qCWarning(lcSocket) << "dropped emit" << event << "while disconnected (buffering is off)";
            return;
        }
        while (buffer.size() >= static_cast<std::size_t>(options.maxBufferedEmits)) {
            qCWarning(lcSocket).noquote()
                << "emit buffer full: dropped the oldest waiting emit" << shortened(buffer.front().event);
            buffer.pop_front();
        }
        buffer.push_back({std::move(event), std::move(args), std::move(ack)});
    }

    // The transport went away (error, close, ping timeout, bad open packet).
    void lost(const QString &reason)
    {
        // Nothing is left to lose in these states; going on would report a failure twice and
        // restart the delay of an attempt already planned.
        if (state == State::Idle || state == State::Waiting)
            return;
        endConnection(reason, false);
    }

    // Ends the current connection or attempt, tells the listeners, and plans the next
    // attempt when one is wanted.
    void endConnection(const QString &reason, bool polite, const Json &errorData = nullptr)
    {
        // Read before the state is reset below, since it decides between "disconnect" and
        // "connect_error".
        const bool wasConnected = state == State::Connected;
        if (polite && wasConnected) {
            codec::Packet bye;
            bye.type = PacketType::Disconnect;
            // Sent just when the client itself ends the session; after a DISCONNECT from the
            // server there is nothing to answer. It must go out before dropTransport(), which
            // clears the socket.
            if (reason == QLatin1String("io client disconnect"))
                sendFrame(codec::encodeMessageFrame(bye));
        }
        dropTransport(polite);
        // Everything is reset before listeners are told, so one that calls connectToServer() from
        // its handler starts a fresh attempt that the rest of this method leaves alone.
        state = State::Idle;
        id.clear();
        held.clear(); // events of a connection that was never accepted
        pingDeadlineWallMs = 0;
        // Acks of this connection will never come: release them now.
        std::map<std::uint64_t, AckCallback> dropped;
        // Swapped out before destruction: releasing a callback also destroys what it captured, and
        // code run by that finds an already empty map. The callbacks are not called.
        dropped.swap(pendingAcks);
        if (!dropped.empty())
            qCInfo(lcSocket) << "dropped" << dropped.size() << "pending acknowledgement(s) of the ended connection";
        dropped.clear();

        QPointer<Client> guard(q);
        if (wasConnected) {
            qCInfo(lcSocket) << "disconnected:" << reason;
            Q_EMIT q->connectedChanged(false);
            if (!guard)
                return;
            deliver(QStringLiteral("disconnect"), Json::array({reason.toStdString()}), std::nullopt);
        } else if (reason != QLatin1String("io client disconnect")) {
            Json error = errorData.is_null() ? Json::object({{"message", reason.toStdString()}}) : errorData;
            deliver(QStringLiteral("connect_error"), Json::array({error}), std::nullopt);
        }
        if (!guard)
            return;
        // A listener may already have called connectToServer() or disconnectFromServer().
        if (state == State::Idle && wanted && options.reconnection)
            scheduleReconnect();
    }

    void scheduleReconnect()
    {
        const double unit = QRandomGenerator::global()->generateDouble();
        // Example: with a first delay of 1000, a cap of 5000 and a factor of 0.5, attempt 0 gives
        // 500 to 1500 ms. Attempt 3 has a base of 8000 and spreads from 4000 to 12000 before the
        // cap, so it gives 4000 to 5000 ms.
        const int delay = reconnectDelayMs(attempts, options.reconnectionDelayMs, options.reconnectionDelayMaxMs,
                                           options.randomizationFactor, unit);
        // Counted after the delay is computed, so that the first retry uses exponent 0 and waits
        // around the first delay, not twice as long.
        ++attempts;
        qCInfo(lcSocket) << "reconnecting in" << delay << "ms (attempt" << attempts << ")";
        state = State::Waiting;
        reconnectTimer.start(delay);
    }
};

Client::Client(ClientOptions options, QObject *parent) : QObject(parent), d(new Private)
{
    d->q = this;
    d->options = std::move(options);
    // Each timer stands for one deadline and is started again explicitly when a new one is needed;
    // a repeating timer would fire again for a deadline already handled.
    d->heartbeat.setSingleShot(true);
    d->connectTimer.setSingleShot(true);
    d->reconnectTimer.setSingleShot(true);
    QObject::connect(&d->heartbeat, &QTimer::timeout, this, [this] { d->onPingTimeout(); });
    QObject::connect(&d->connectTimer, &QTimer::timeout, this, [this] {
        qCWarning(lcSocket) << "no connection within" << d->options.connectTimeoutMs << "ms";
        d->lost(QStringLiteral("timeout"));
    });
    QObject::connect(&d->reconnectTimer, &QTimer::timeout, this, [this] {
        if (d->wanted && d->state == Private::State::Waiting)
            d->openTransport();
    });
    if (d->options.autoConnect) {
        // On the next turn of the event loop, so that the owner can register its
        // listeners first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (d->state == Private::State::Idle && !d->wanted)
                    connectToServer();
            },
            Qt::QueuedConnection);
    }
}

Client::~Client()
{
    // Silent teardown: nobody is told about a client that is going away.
    d->dropTransport(false);
    // Listeners, waiting emits and pending ack callbacks are destroyed here uncalled. The
    // transport has to be dropped first, since that still uses this object.
    delete d;
}

// Called while Waiting, it skips the rest of the delay and tries at once. The attempt count is
// kept, so if this try fails too the delays go on growing from where they were.
void Client::connectToServer()
{
    d->wanted = true;
    if (d->state != Private::State::Idle && d->state != Private::State::Waiting)
        return; // already connected or on the way
    d->reconnectTimer.stop();
    d->openTransport();
}

void Client::disconnectFromServer()
{
    d->wanted = false;
    d->reconnectTimer.stop();
    if (d->state == Private::State::Idle)
        return;
    // Between attempts there is no connection to end, so the plan is cancelled without any event.
    if (d->state == Private::State::Waiting) {
        d->state = Private::State::Idle;
        return;
    }
    d->endConnection(QStringLiteral("io client disconnect"), true);
}

bool Client::isConnected() const
{
    return d->state == Private::State::Connected;
}

QString Client::id() const
{
    return d->id;
}

const ClientOptions &Client::options() const
{
    return d->options;
}

Client::Unsubscribe Client::on(const QString &event, Listener listener)
{
    auto entry = std::make_shared<ListenerEntry>();
    entry->plain = std::move(listener);
    d->listeners[event].push_back(entry);
    QPointer<Client> self(this);
    std::weak_ptr<ListenerEntry> weak = entry;
    // May be called more than once, and after the client is gone: the weak pointer fails once the
    // entry is freed, and self covers an entry that a running delivery still holds.
    return [self, event, weak] {
        auto e = weak.lock();
        if (!e)
            return;
        // Comes before the look at self, so a delivery in progress skips this listener from now
        // on.
        e->alive = false;
        if (!self)
            return;
        auto it = self->d->listeners.find(event);
        if (it != self->d->listeners.end())
            std::erase(*it, e);
    };
}

Client::Unsubscribe Client::onWithAck(const QString &event, AckListener listener)
{
    // Registers an empty entry first and then fills withAck in the one just appended, which on()
    // put at the back of the list. The unsubscribe function from on() therefore works here
    // unchanged.
    Unsubscribe off = on(event, Listener{});
    d->listeners[event].back()->withAck = std::move(listener);
    return off;
}

void Client::emitEvent(const QString &event, Json args, AckCallback ack)
{
    if (isReservedName(event)) {
        qCWarning(lcSocket) << "refused to emit the reserved event name" << event;
        return;
    }
    // The protocol carries arguments as a list: null becomes [], a single value 5 becomes [5], and
    // an array is taken as the list, so an array meant as one argument has to be wrapped by the
    // caller.
    if (!args.is_array())
        args = args.is_null() ? Json::array() : Json::array({std::move(args)});
    if (d->state == Private::State::Connected && d->pingExpiredByWallClock()) {
        // The machine slept through the heartbeat: the link is dead even if no timer fired.
        d->onPingTimeout();
    }
    if (d->state == Private::State::Connected) {
        d->sendEvent(event, std::move(args), std::move(ack));
        return;
    }
    d->buffer_(event, std::move(args), std::move(ack));
}

int Client::bufferedEmitCount() const
{
    return static_cast<int>(d->buffer.size());
}

int Client::heldEventCount() const
{
    return static_cast<int>(d->held.size());
}

int Client::pendingAckCount() const
{
    // Counts callbacks whose event has been sent; those still waiting in the emit buffer are not
    // included.
    return static_cast<int>(d->pendingAcks.size());
}

int Client::reconnectAttempts() const
{
    return d->attempts;
}

} // namespace norvik::socketio

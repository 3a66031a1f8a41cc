#pragma once
// Interface contract of our Socket.IO client (Engine.IO v4 over WebSocket, Socket.IO v5,
// main namespace only). Lives on the event loop of the thread that created it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <json/json.h>

#include <functional>

namespace norvik::socketio {

struct ClientOptions
{
    QUrl url;                                          // e.g. https://localhost:9000 (wss is derived)
    QList<QPair<QByteArray, QByteArray>> extraHeaders; // sent with the WebSocket upgrade request
    // Asked before every attempt, with the upgrade request's address: the value of its
    // "Cookie" header, or nothing. Asked anew each time, so that a log-in between two
    // connections counts from the next one.
    std::function<QByteArray(const QUrl &upgradeUrl)> cookieHeader;
    bool reconnection = true;
    bool autoConnect = true;
    int reconnectionDelayMs = 1000;
    int reconnectionDelayMaxMs = 5000;
    double randomizationFactor = 0.5;
    int connectTimeoutMs = 20000;
    int maxBufferedEmits = 1000; // emits made while disconnected, sent on the next connection
    // Server events that come before the server's CONNECT answer are held, at most this
    // many (the oldest goes first), and delivered in order once the connection is accepted.
    int maxHeldEvents = 100;
    QString path = QStringLiteral("/socket.io/");      // the server's Engine.IO endpoint
    qint64 maxIncomingMessageBytes = 16 * 1024 * 1024; // a larger frame closes the connection
};

class Client : public QObject
{
    Q_OBJECT
public:
    using Listener = std::function<void(const Json &args)>; // args: JSON array of the event's arguments
    using AckCallback = std::function<void(const Json &args)>;
    using Unsubscribe = std::function<void()>;
    // Answers a server event that asked for an acknowledgement (args: JSON array). Only the
    // first call sends; a call after the connection ended is ignored.
    using AckResponder = std::function<void(const Json &args)>;
    using AckListener = std::function<void(const Json &args, const AckResponder &ack)>;

    explicit Client(ClientOptions options, QObject *parent = nullptr);
    ~Client() override;

    // Named apart from QObject's connect() and disconnect(), which they would hide.
    void connectToServer();      // opens (or re-opens after disconnectFromServer()) and keeps reconnecting
    void disconnectFromServer(); // closes on purpose; no reconnection until connectToServer()

    [[nodiscard]] bool isConnected() const;
    // The socket's identifier from the server's CONNECT answer; empty while not connected.
    [[nodiscard]] QString id() const;
    [[nodiscard]] const ClientOptions &options() const;

    // Listeners of one event run in registration order. "connect" and "disconnect" are
    // delivered as events too (args: empty array / [reason]).
    Unsubscribe on(const QString &event, Listener listener);
    // Like on(), for events the server sends with a request for acknowledgement. The
    // responder is valid for every event; it does nothing when the server asked for none.
    Unsubscribe onWithAck(const QString &event, AckListener listener);

    // Sends an event with the given arguments (a JSON array); with an ack callback the
    // server's acknowledgement arguments are delivered to it.
    void emitEvent(const QString &event, Json args, AckCallback ack = {});

    // Introspection for status displays and tests.
    [[nodiscard]] int bufferedEmitCount() const;
    [[nodiscard]] int heldEventCount() const;
    [[nodiscard]] int pendingAckCount() const;
    [[nodiscard]] int reconnectAttempts() const; // attempts since the last successful connection

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    struct Private;
    Private *d;
};

} // namespace norvik::socketio

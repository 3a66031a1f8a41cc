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

#include <functional>
#include <nlohmann/json.hpp>

namespace norvik::socketio {

using Json = nlohmann::ordered_json;

struct ClientOptions
{
    QUrl url;                                          // e.g. https://localhost:9000 (wss is derived)
    QList<QPair<QByteArray, QByteArray>> extraHeaders; // sent with the WebSocket upgrade request
    bool reconnection = true;
    bool autoConnect = true;
    int reconnectionDelayMs = 1000;
    int reconnectionDelayMaxMs = 5000;
    double randomizationFactor = 0.5;
    int connectTimeoutMs = 20000;
    int maxBufferedEmits = 1000; // emits made while disconnected, sent on the next connection
};

class Client : public QObject
{
    Q_OBJECT
public:
    using Listener = std::function<void(const Json &args)>; // args: JSON array of the event's arguments
    using AckCallback = std::function<void(const Json &args)>;
    using Unsubscribe = std::function<void()>;

    explicit Client(ClientOptions options, QObject *parent = nullptr);
    ~Client() override;

    void connect();    // opens (or re-opens after disconnect()) and keeps reconnecting
    void disconnect(); // closes on purpose; no reconnection until connect()

    [[nodiscard]] bool isConnected() const;
    // The socket's identifier from the server's CONNECT answer; empty while not connected.
    [[nodiscard]] QString id() const;
    [[nodiscard]] const ClientOptions &options() const;

    // Listeners of one event run in registration order. "connect" and "disconnect" are
    // delivered as events too (args: empty array / [reason]).
    Unsubscribe on(const QString &event, Listener listener);

    // Sends an event with the given arguments (a JSON array); with an ack callback the
    // server's acknowledgement arguments are delivered to it.
    void emitEvent(const QString &event, Json args, AckCallback ack = {});

Q_SIGNALS:
    void connectedChanged(bool connected);

private:
    struct Private;
    Private *d;
};

} // namespace norvik::socketio

#pragma once
// One kept-alive HTTPS connection that fetches files one after another for the download,
// on the thread the download runs on: the request goes out, the answer's head is read,
// and the body is handed over piece by piece as it is decrypted.
//
// It speaks the HTTP/1.1 a file download needs and no more: GET with an optional range;
// bodies by length, chunked, or up to the close; redirects, to https addresses only.
// Qt's network access runs on a thread of its own and hands every few kilobytes across
// threads; here each received byte is handled once, where it is written and hashed.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class QSslSocket;
class QTimer;

namespace norvik::updater {

class FetchConnection : public QObject
{
    Q_OBJECT
public:
    // The head of the final answer (after redirects).
    struct Head
    {
        int status = 0;
        QByteArray contentRange; // empty when absent
    };

    // What a fetch reports, in this order: head, body pieces, end. A head or body
    // handler that returns false stops the fetch, and nothing more is reported.
    // `ended` gets an empty text when the whole body came, else what went wrong; the
    // connection is free again when it is called and may be given the next fetch.
    struct Handler
    {
        std::function<bool(const Head &head)> head;
        std::function<bool(const char *data, qint64 size)> body;
        std::function<void(const QString &error)> ended;
    };

    explicit FetchConnection(QObject *parent = nullptr);
    ~FetchConnection() override;

    // Fetches `url` from byte `offset` (a range request when above zero). The open
    // connection is used again when it leads to the same host and port.
    void get(const QUrl &url, std::uint64_t offset, Handler handler);
    // Stops the fetch under way and closes the connection; nothing more is reported.
    void abort();
    [[nodiscard]] bool busy() const { return m_state != State::Idle; }
    // Since the socket last brought anything, or the fetch began.
    [[nodiscard]] qint64 msSinceHeard() const;

private:
    enum class State { Idle, Head, Body };
    enum class BodyKind { None, Length, Chunked, UntilClose };
    enum class ChunkPart { Size, Data, DataEnd, Trailer };

    void send(bool fresh);
    void writeRequest();
    void drain();
    [[nodiscard]] bool readHead();
    [[nodiscard]] bool headComplete();
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    [[nodiscard]] bool readBody();
    [[nodiscard]] bool deliver(qint64 most);
    void onSocketEnded(QSslSocket *socket, const QString &why);
    void complete();
    void finish(const QString &error);
    void dropSocket();

    QSslSocket *m_socket = nullptr;
    QString m_host; // where m_socket leads
    int m_port = 0;

    QUrl m_url;
    std::uint64_t m_offset = 0;
    Handler m_handler;
    State m_state = State::Idle;
    quint64 m_generation = 0; // moves on whenever a fetch ends or is stopped
    bool m_reused = false;    // the request went out on a connection opened before
    bool m_answered = false;  // a byte of the answer came
    bool m_draining = false;  // the socket has closed: take what is left, however little
    bool m_flushHeld = false; // the hold has run out: likewise
    int m_redirects = 0;

    QByteArray m_statusLine;
    QList<std::pair<QByteArray, QByteArray>> m_headers; // names in lower case
    qsizetype m_headSize = 0;
    BodyKind m_kind = BodyKind::None;
    ChunkPart m_chunkPart = ChunkPart::Size;
    qint64 m_left = 0; // of the body, or of the current chunk
    bool m_keepAlive = false;
    QByteArray m_buffer;
    QElapsedTimer m_clock;
    qint64 m_lastHeardMs = 0;
    qint64 m_lastDeliveryMs = 0;
    QTimer *m_holdTimer;
};

} // namespace norvik::updater

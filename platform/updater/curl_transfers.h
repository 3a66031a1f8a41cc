#pragma once
// Every transfer of the updater goes through libcurl's multi interface, driven by the
// event loop of the thread this object lives on: the check's documents on the GUI
// thread, the release files on the download's thread, where each received byte is
// written and hashed as it arrives.
//
// Only https, for requests and for redirects; the system's authorities and the one
// baked into the build are trusted; HTTP/2 when the server offers it. HTTP/1.x
// connections are kept for the next request, but bytes that come after an answer's
// end are never taken for the answer to a later one: before a kept connection carries
// another request, its TLS layer and its socket are looked at and, when anything is
// waiting there, the request goes on a new connection and the old one is closed. An answer
// with doubtful framing (a space before a header's colon, a length beside a transfer
// coding, two lengths) is read as libcurl frames it and its connection is not kept.
// libcurl itself is loaded with the first of these objects (curl_library.h); where it
// cannot be, every transfer ends with why.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QSocketNotifier;
class QTimer;

namespace norvik::updater {

struct CurlLibrary;

class CurlTransfers : public QObject
{
    Q_OBJECT
public:
    struct Request
    {
        QUrl url;
        std::uint64_t offset = 0; // above zero: a range request from this byte
        // Slower than `lowSpeedLimit` bytes a second for `lowSpeedTime` fails the transfer.
        long lowSpeedLimit = kLowSpeedLimit;
        std::chrono::seconds lowSpeedTime = kLowSpeedTime;
    };

    // The head of the final answer (after redirects).
    struct Head
    {
        int status = 0;
        QByteArray contentRange; // empty when absent
    };

    // What a transfer reports, in this order: head, body pieces, end. A head or body
    // handler that returns false stops the transfer, and nothing more is reported.
    // `ended` gets an empty text when the whole body came, else what went wrong.
    struct Handler
    {
        std::function<bool(const Head &head)> head;
        std::function<bool(const char *data, std::size_t size)> body;
        std::function<void(const QString &error)> ended;
    };

    // A byte a second keeps no transfer alive: one kilobyte a second over half a minute.
    static constexpr long kLowSpeedLimit = 1024;
    static constexpr std::chrono::seconds kLowSpeedTime{30};

    explicit CurlTransfers(QObject *parent = nullptr);
    ~CurlTransfers() override;

    // Starts a transfer; its id, for abort().
    quint64 start(const Request &request, Handler handler);
    // Stops a transfer; nothing more is reported of it. Safe from within its handlers.
    void abort(quint64 id);
    void abortAll();
    [[nodiscard]] qsizetype running() const { return m_transfers.size() + m_unstarted.size(); }

private:
    struct Transfer;
    struct Watch;

    static int onSocket(void *easy, int socket, int what, void *self, void *socketData);
    static int onTimer(void *multi, long timeoutMs, void *self);
    static std::size_t onHeader(char *data, std::size_t size, std::size_t count, void *transfer);
    static std::size_t onBody(char *data, std::size_t size, std::size_t count, void *transfer);
    static int onRequest(void *transfer, char *peerIp, char *localIp, int peerPort, int localPort);

    void watch(int socket, int what);
    void act(int socket, int events);
    void finishDone();
    bool deliverHead(Transfer *t);
    void remove(Transfer *t);
    void removeStopped();
    void rememberConnection(Transfer *t);
    [[nodiscard]] bool strayBytesWaiting(const QByteArray &connection);

    QString m_unavailable;     // why libcurl could not be loaded; before m_curl, which fills it
    const CurlLibrary *m_curl; // null when libcurl could not be loaded
    void *m_multi = nullptr;
    void *m_share = nullptr;
    QTimer *m_timer;
    QHash<int, std::shared_ptr<Watch>> m_watches;
    QHash<quint64, Transfer *> m_transfers;
    QSet<quint64> m_unstarted;        // started without libcurl: their end is still to be reported
    QSet<int> m_sockets;              // every socket libcurl had watched
    QSet<QByteArray> m_answeredHttp1; // connections that carried an HTTP/1.x answer
    quint64 m_nextId = 1;
    int m_inCurl = 0; // libcurl is on the stack: handles may not be removed now
};

} // namespace norvik::updater

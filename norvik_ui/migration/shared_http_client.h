#pragma once

#include <http/request_interceptor.h>
#include <migration/norvik_form_data.h>

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkReply;

// "norvik.http": never passwords, cookies or bodies.
Q_DECLARE_LOGGING_CATEGORY(lcNorvikHttp)

namespace norvik {

// Cancels the transfers it was handed to. Like a cancel token of a browser client it
// stays cancelled: a transfer started with a cancelled token ends at once.
class CancelToken : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel();
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};

// What became of one transfer. A reply with a failure status is a failure of the client
// that carries its reply.
struct HttpOutcome
{
    // Invalid: the request could not be built (nothing was sent).
    enum class Failure { None, Status, Transport, Timeout, Cancelled, Invalid };
    Failure failure = Failure::None;
    int status = 0;      // HTTP status, 0 when no reply arrived
    QByteArray body;     // the reply body as received
    QString description; // a person-readable account of a failure
    [[nodiscard]] bool ok() const { return failure == Failure::None; }
    [[nodiscard]] bool hasReply() const { return status != 0; }
};

// One POST of the shared client: progress while sending and receiving, the two time
// limits, the cancel token, then finished() once. Deletes itself after finished().
class HttpTransfer : public QObject
{
    Q_OBJECT
public:
    [[nodiscard]] const HttpOutcome &outcome() const { return m_outcome; }
    [[nodiscard]] bool isFinished() const { return m_finished; }

Q_SIGNALS:
    void uploadProgress(qint64 sent, qint64 total);
    void downloadProgress(qint64 received, qint64 total);
    void finished();

private:
    friend class SharedHttpClient;
    // Sends the request, with its body or (after a redirect to a GET) without.
    using Sender = std::function<QNetworkReply *(const QNetworkRequest &, bool withBody)>;

    explicit HttpTransfer(QObject *parent) : QObject(parent) {}
    void attach(Sender send, http::OutgoingRequest request, const http::InterceptorList *interceptors,
                std::chrono::milliseconds sendLimit, std::chrono::milliseconds receiveLimit, CancelToken *token);
    void fail(HttpOutcome::Failure failure, QString description); // before anything was sent
    void sendTo(const QUrl &url, bool withBody);
    void abortFor(HttpOutcome::Failure why, QString description);
    void onReplyFinished();
    // Sends the request again for a redirect within its origin; false when the reply is
    // no redirect or one not followed (m_redirectRefused then says why).
    bool followRedirect(QNetworkReply &reply, int status);
    void finish();

    Sender m_send;
    QPointer<QNetworkReply> m_reply;
    http::OutgoingRequest m_unintercepted; // as built, before the interceptors
    http::OutgoingRequest m_sent;          // as last sent
    int m_redirects = 0;
    QString m_redirectRefused;
    const http::InterceptorList *m_interceptors = nullptr;
    QTimer m_sendWatch;
    QTimer m_receiveWatch;
    HttpOutcome m_outcome;
    HttpOutcome::Failure m_abortReason = HttpOutcome::Failure::None;
    bool m_finished = false;
    bool m_replyStarted = false; // the head of a reply has arrived
};

// The one HTTP client of the process, created on first use from the service settings in
// force then. Every request of the kit goes through post(): base URL and path joined,
// default headers, interceptors, body encoding and time limits all happen here.
class SharedHttpClient : public QObject
{
    Q_OBJECT
public:
    // A client over the given base URL; the process-wide one is sharedHttpClient().
    explicit SharedHttpClient(QUrl baseUrl, QObject *parent = nullptr);

    [[nodiscard]] QUrl baseUrl() const { return m_baseUrl; }
    [[nodiscard]] const QList<QPair<QByteArray, QByteArray>> &defaultHeaders() const { return m_defaultHeaders; }
    [[nodiscard]] http::InterceptorList &interceptors() { return m_interceptors; }
    [[nodiscard]] QNetworkAccessManager &network() { return m_nam; }

    // Longest time to send the request once its connection is up, and longest silence
    // between two pieces of the reply. 30 s each; no limit of ours on connecting.
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds receiveTimeout{30000};

    // The base URL directly followed by `path`, normalised (see formUrl()).
    [[nodiscard]] QUrl urlFor(const QString &path) const;

    // Sends a POST. `extraHeaders` come after the default headers. The transfer is owned
    // by the client and deletes itself after finished(), which always follows, never
    // within this call. Redirects are followed only within the request's origin.
    HttpTransfer *post(const QString &path, const NorvikRequestBody &body,
                       const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {}, CancelToken *token = nullptr);

    // The "Cookie" header a request of this client to `url` would carry (its
    // interceptors decide), for a connection of another kind to the same server.
    [[nodiscard]] QByteArray cookieHeaderFor(const QUrl &url) const;

    // The value of the "ZunoAk" header (see the .cpp for why).
    static const QByteArray kZunoAk;
    // Redirects followed for one request, at most.
    static constexpr int kMaxRedirects = 5;

private:
    QUrl m_baseUrl;
    QList<QPair<QByteArray, QByteArray>> m_defaultHeaders;
    http::InterceptorList m_interceptors;
    QNetworkAccessManager m_nam;
};

// The process-wide client, made on first use over the base URL last handed to
// setSharedHttpClientBaseUrl(): the kit's services hand down their settings' server
// address whenever the settings change, so the client takes the one in force then.
SharedHttpClient &sharedHttpClient();
// The base URL of the process-wide client; no effect once the client exists.
void setSharedHttpClientBaseUrl(const QUrl &url);

// Whether two addresses share scheme, host and port (the default port of the scheme when
// none is given). A WebSocket address counts as its HTTP counterpart: "wss" as "https".
[[nodiscard]] bool sameOrigin(const QUrl &a, const QUrl &b);

// `base` directly followed by `path`; after the scheme's "://", runs of "/" in the path
// are collapsed to one and "." and ".." segments resolved. The query and fragment are
// left as they are.
[[nodiscard]] QUrl formUrl(const QString &base, const QString &path);

} // namespace norvik

#include <updater/curl_transfers.h>

#include <updater/curl_library.h>

#include <tls/trusted_authority.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <vector>

namespace norvik::updater {

namespace {

constexpr long kMaxRedirects = 5;
constexpr long kConnectTimeoutMs = 30000;
// Large reads: fewer trips through the handlers for a big file.
constexpr long kBufferSize = 512 * 1024;

CURLM *multiOf(void *m)
{
    return static_cast<CURLM *>(m);
}

// The authorities baked into the build, read once for the process.
const std::vector<X509 *> &bakedAuthorities()
{
    static const std::vector<X509 *> certs = [] {
        std::vector<X509 *> out;
        for (const QSslCertificate &cert : norvik::tls::bakedAuthorities()) {
            const QByteArray pem = cert.toPem();
            BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
            if (!bio)
                continue;
            if (X509 *x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr))
                out.push_back(x);
            BIO_free(bio);
        }
        return out;
    }();
    return certs;
}

// Called by libcurl once it has loaded the system's authorities: the baked ones join
// them, so that both are trusted.
CURLcode addBakedAuthorities(CURL *, void *sslContext, void *)
{
    X509_STORE *store = SSL_CTX_get_cert_store(static_cast<SSL_CTX *>(sslContext));
    if (!store)
        return CURLE_SSL_CERTPROBLEM;
    for (X509 *cert : bakedAuthorities())
        X509_STORE_add_cert(store, cert); // one already there is not an error worth failing on
    ERR_clear_error();
    return CURLE_OK;
}

// Names one TCP connection by both its ends, in the form libcurl reports them.
QByteArray connectionKey(const char *peerIp, long peerPort, const char *localIp, long localPort)
{
    return QByteArray(peerIp ? peerIp : "") + ' ' + QByteArray::number(peerPort) + ' '
           + QByteArray(localIp ? localIp : "") + ' ' + QByteArray::number(localPort);
}

// The address and port of one end of a socket; false when it is not an IP one.
bool endOf(const sockaddr_storage &address, QByteArray &ip, long &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &a = reinterpret_cast<const sockaddr_in &>(address);
        port = ntohs(a.sin_port);
        ip = inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        return true;
    }
    if (address.ss_family == AF_INET6) {
        const auto &a = reinterpret_cast<const sockaddr_in6 &>(address);
        port = ntohs(a.sin6_port);
        ip = inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        return true;
    }
    return false;
}

// The connection a socket carries; empty when it is closed or no TCP socket.
QByteArray socketKey(int socket)
{
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    if (getsockname(socket, reinterpret_cast<sockaddr *>(&local), &localSize) != 0
        || getpeername(socket, reinterpret_cast<sockaddr *>(&peer), &peerSize) != 0)
        return {};
    QByteArray localIp;
    QByteArray peerIp;
    long localPort = 0;
    long peerPort = 0;
    if (!endOf(local, localIp, localPort) || !endOf(peer, peerIp, peerPort))
        return {};
    return connectionKey(peerIp.constData(), peerPort, localIp.constData(), localPort);
}

// Whether the TLS layer of a transfer's connection holds bytes not yet taken: libcurl
// reads no further than an answer's length, so what came in the same record after it
// waits there. Also true when it cannot tell.
bool tlsBytesWaiting(const CurlLibrary &curl, CURL *easy)
{
    curl_tlssessioninfo *info = nullptr;
    if (curl.easyGetinfo(easy, CURLINFO_TLS_SSL_PTR, &info) != CURLE_OK || !info
        || info->backend != CURLSSLBACKEND_OPENSSL || !info->internals)
        return true;
    return SSL_has_pending(static_cast<SSL *>(info->internals)) != 0;
}

QString describe(const CurlLibrary &curl, CURLcode code, const char *buffer)
{
    const QString text = QString::fromUtf8(buffer).trimmed();
    return text.isEmpty() ? QString::fromUtf8(curl.easyStrerror(code)) : text;
}

} // namespace

struct CurlTransfers::Transfer
{
    CurlTransfers *owner = nullptr;
    quint64 id = 0;
    CURL *easy = nullptr;
    Handler handler;
    bool headDelivered = false;
    bool stopped = false;    // by a handler or abort(): nothing more is reported
    QByteArray contentRange; // of the answer whose head is being read
    // The framing of the HTTP/1.x answer whose head is being read.
    bool http1 = false;
    bool sawLength = false;
    bool sawCoding = false;
    // A kept connection had bytes waiting before this transfer's request: it starts
    // again on a new connection.
    bool strayBytes = false;
    curl_slist *headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
};

// The notifiers of one socket libcurl watches.
struct CurlTransfers::Watch
{
    std::unique_ptr<QSocketNotifier> read;
    std::unique_ptr<QSocketNotifier> write;
};

CurlTransfers::CurlTransfers(QObject *parent)
    : QObject(parent), m_curl(CurlLibrary::get(&m_unavailable)), m_timer(new QTimer(this))
{
    if (!m_curl)
        return; // every transfer ends at once with why
    m_multi = m_curl->multiInit();
    m_curl->multiSetopt(multiOf(m_multi), CURLMOPT_SOCKETFUNCTION, &CurlTransfers::onSocket);
    m_curl->multiSetopt(multiOf(m_multi), CURLMOPT_SOCKETDATA, this);
    m_curl->multiSetopt(multiOf(m_multi), CURLMOPT_TIMERFUNCTION, &CurlTransfers::onTimer);
    m_curl->multiSetopt(multiOf(m_multi), CURLMOPT_TIMERDATA, this);
    // Several files over one HTTP/2 connection when the server offers it.
    m_curl->multiSetopt(multiOf(m_multi), CURLMOPT_PIPELINING, long(CURLPIPE_MULTIPLEX));
    // A new connection resumes the TLS session of an earlier one.
    m_share = m_curl->shareInit();
    m_curl->shareSetopt(static_cast<CURLSH *>(m_share), CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    m_curl->shareSetopt(static_cast<CURLSH *>(m_share), CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);

    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlTransfers::~CurlTransfers()
{
    if (!m_curl)
        return;
    m_timer->stop();
    const auto transfers = m_transfers.values();
    for (Transfer *t : transfers) {
        t->stopped = true;
        remove(t);
    }
    m_curl->multiCleanup(multiOf(m_multi));
    m_watches.clear();
    m_curl->shareCleanup(static_cast<CURLSH *>(m_share));
}

quint64 CurlTransfers::start(const Request &request, Handler handler)
{
    const quint64 id = m_nextId++;
    if (!m_curl) {
        // Ended later, as any failed transfer is: the caller may not expect its handler
        // to run before start() has returned, and may abort it meanwhile.
        m_unstarted.insert(id);
        QTimer::singleShot(0, this, [this, id, ended = std::move(handler.ended)] {
            if (m_unstarted.remove(id) && ended)
                ended(m_unavailable);
        });
        return id;
    }
    auto *t = new Transfer;
    t->owner = this;
    t->id = id;
    t->handler = std::move(handler);
    t->easy = m_curl->easyInit();
    CURL *e = t->easy;
    const QByteArray url = request.url.toString(QUrl::FullyEncoded).toUtf8();
    m_curl->easySetopt(e, CURLOPT_URL, url.constData());
    m_curl->easySetopt(e, CURLOPT_PRIVATE, t);
    m_curl->easySetopt(e, CURLOPT_SHARE, m_share);
    m_curl->easySetopt(e, CURLOPT_PROTOCOLS_STR, "https");
    m_curl->easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    m_curl->easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    m_curl->easySetopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    m_curl->easySetopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_2TLS));
    m_curl->easySetopt(e, CURLOPT_PIPEWAIT, 1L);
    m_curl->easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    m_curl->easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's authorities from its bundle file alone: with a folder of them as well,
    // libcurl reads the whole store again for every connection instead of keeping it.
    m_curl->easySetopt(e, CURLOPT_CAPATH, nullptr);
    if (norvik::tls::hasBakedAuthority())
        m_curl->easySetopt(e, CURLOPT_SSL_CTX_FUNCTION, &addBakedAuthorities);
    m_curl->easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    m_curl->easySetopt(e, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    m_curl->easySetopt(e, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedLimit);
    m_curl->easySetopt(e, CURLOPT_LOW_SPEED_TIME,
                       long(std::max<std::chrono::seconds::rep>(1, request.lowSpeedTime.count())));
    m_curl->easySetopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
    m_curl->easySetopt(e, CURLOPT_ERRORBUFFER, t->error);
    m_curl->easySetopt(e, CURLOPT_USERAGENT, "Norvik Keral updater");
    if (request.offset > 0) {
        // A range of our own: libcurl's resume would refuse a 200, which here means "the
        // whole file again" and is taken.
        const QByteArray range = QByteArray::number(quint64(request.offset)) + '-';
        m_curl->easySetopt(e, CURLOPT_RANGE, range.constData()); // copied by libcurl
    }
    m_curl->easySetopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfers::onHeader);
    m_curl->easySetopt(e, CURLOPT_HEADERDATA, t);
    m_curl->easySetopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfers::onBody);
    m_curl->easySetopt(e, CURLOPT_WRITEDATA, t);
    m_curl->easySetopt(e, CURLOPT_PREREQFUNCTION, &CurlTransfers::onRequest);
    m_curl->easySetopt(e, CURLOPT_PREREQDATA, t);
    m_transfers.insert(t->id, t);
    m_curl->multiAddHandle(multiOf(m_multi), e);
    return t->id;
}

void CurlTransfers::abort(quint64 id)
{
    if (m_unstarted.remove(id))
        return;
    Transfer *t = m_transfers.value(id);
    if (!t)
        return;
    t->stopped = true;
    if (m_inCurl == 0)
        remove(t);
    // else: its handlers return "stop" to libcurl, and it is removed once libcurl returns
}

void CurlTransfers::abortAll()
{
    m_unstarted.clear();
    const auto ids = m_transfers.keys();
    for (quint64 id : ids)
        abort(id);
}

void CurlTransfers::remove(Transfer *t)
{
    m_transfers.remove(t->id);
    ++m_inCurl;
    m_curl->multiRemoveHandle(multiOf(m_multi), t->easy);
    --m_inCurl;
    m_curl->easyCleanup(t->easy);
    m_curl->slistFreeAll(t->headers);
    delete t;
}

void CurlTransfers::removeStopped()
{
    if (m_inCurl != 0)
        return;
    const auto transfers = m_transfers.values();
    for (Transfer *t : transfers) {
        if (t->stopped)
            remove(t);
    }
}

int CurlTransfers::onSocket(void *, int socket, int what, void *self, void *)
{
    static_cast<CurlTransfers *>(self)->watch(socket, what);
    return 0;
}

int CurlTransfers::onTimer(void *, long timeoutMs, void *self)
{
    auto *me = static_cast<CurlTransfers *>(self);
    if (timeoutMs < 0)
        me->m_timer->stop();
    else
        me->m_timer->start(int(std::min<long>(timeoutMs, 24L * 3600 * 1000)));
    return 0;
}

void CurlTransfers::watch(int socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        // Not deleted here: this may run inside one of the socket's own notifications.
        if (const auto w = m_watches.take(socket)) {
            for (QSocketNotifier *n : {w->read.get(), w->write.get()}) {
                if (n)
                    n->setEnabled(false);
            }
            QTimer::singleShot(0, this, [w] {});
        }
        return;
    }
    m_sockets.insert(socket);
    std::shared_ptr<Watch> &w = m_watches[socket];
    if (!w)
        w = std::make_shared<Watch>();
    const auto ensure = [&](std::unique_ptr<QSocketNotifier> &n, QSocketNotifier::Type type, int event) {
        if (!n) {
            n = std::make_unique<QSocketNotifier>(qintptr(socket), type);
            connect(n.get(), &QSocketNotifier::activated, this, [this, socket, event] { act(socket, event); });
        }
        return n.get();
    };
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead || w->read)
        ensure(w->read, QSocketNotifier::Read, CURL_CSELECT_IN)->setEnabled(wantRead);
    if (wantWrite || w->write)
        ensure(w->write, QSocketNotifier::Write, CURL_CSELECT_OUT)->setEnabled(wantWrite);
}

void CurlTransfers::act(int socket, int events)
{
    QPointer<CurlTransfers> self(this);
    int running = 0;
    ++m_inCurl;
    m_curl->multiSocketAction(multiOf(m_multi), curl_socket_t(socket), events, &running);
    --m_inCurl;
    finishDone();
    if (self)
        removeStopped();
}

// Reports the transfers libcurl has ended. A handler may start or stop others, or
// destroy this object; each is looked up again.
void CurlTransfers::finishDone()
{
    QPointer<CurlTransfers> self(this);
    while (self) {
        int left = 0;
        CURLMsg *msg = m_curl->multiInfoRead(multiOf(m_multi), &left);
        if (!msg)
            break;
        if (msg->msg != CURLMSG_DONE)
            continue;
        char *owner = nullptr;
        m_curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        auto *t = reinterpret_cast<Transfer *>(owner);
        const CURLcode result = msg->data.result;
        if (!t || !m_transfers.contains(t->id))
            continue;
        if (t->stopped) {
            remove(t);
            continue;
        }
        if (result == CURLE_ABORTED_BY_CALLBACK && t->strayBytes && !t->headDelivered) {
            // Nothing of it was reported yet: the same request on a connection of its own.
            t->strayBytes = false;
            ++m_inCurl;
            m_curl->multiRemoveHandle(multiOf(m_multi), t->easy);
            --m_inCurl;
            m_curl->easySetopt(t->easy, CURLOPT_FORBID_REUSE, 0L);
            m_curl->easySetopt(t->easy, CURLOPT_FRESH_CONNECT, 1L);
            t->contentRange.clear();
            m_curl->multiAddHandle(multiOf(m_multi), t->easy);
            continue;
        }
        QString error;
        if (result != CURLE_OK) {
            error = describe(*m_curl, result, t->error);
        } else {
            rememberConnection(t);
            if (!t->headDelivered)
                deliverHead(t); // an answer without a body
        }
        const bool report = !t->stopped; // a head handler may have stopped it
        auto ended = std::move(t->handler.ended);
        remove(t);
        if (report && ended)
            ended(error);
    }
}

// A connection that carried an HTTP/1.x answer may be kept for a later request: it is
// looked at before that request goes out.
void CurlTransfers::rememberConnection(Transfer *t)
{
    long version = 0;
    m_curl->easyGetinfo(t->easy, CURLINFO_HTTP_VERSION, &version);
    if (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1)
        return;
    char *peerIp = nullptr;
    char *localIp = nullptr;
    long peerPort = 0;
    long localPort = 0;
    m_curl->easyGetinfo(t->easy, CURLINFO_PRIMARY_IP, &peerIp);
    m_curl->easyGetinfo(t->easy, CURLINFO_PRIMARY_PORT, &peerPort);
    m_curl->easyGetinfo(t->easy, CURLINFO_LOCAL_IP, &localIp);
    m_curl->easyGetinfo(t->easy, CURLINFO_LOCAL_PORT, &localPort);
    m_answeredHttp1.insert(connectionKey(peerIp, peerPort, localIp, localPort));
}

// Whether anything waits on a kept connection's socket before a request is sent on it:
// bytes the server sent after its last answer's end, or its close. Also true when the
// connection's socket cannot be found.
bool CurlTransfers::strayBytesWaiting(const QByteArray &connection)
{
    for (auto it = m_sockets.begin(); it != m_sockets.end();) {
        const QByteArray key = socketKey(*it);
        if (key.isEmpty()) {
            it = m_sockets.erase(it); // closed; its number may come back for another
            continue;
        }
        if (key == connection) {
            char byte = 0;
            const ssize_t n = ::recv(*it, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
            return n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
        ++it;
    }
    return true;
}

int CurlTransfers::onRequest(void *transfer, char *peerIp, char *localIp, int peerPort, int localPort)
{
    auto *t = static_cast<Transfer *>(transfer);
    CurlTransfers *self = t->owner;
    const QByteArray key = connectionKey(peerIp, peerPort, localIp, localPort);
    // A new connection is not looked at: the server's session tickets may wait on it.
    if (!self->m_answeredHttp1.contains(key)
        || (!tlsBytesWaiting(*self->m_curl, t->easy) && !self->strayBytesWaiting(key)))
        return CURL_PREREQFUNC_OK;
    self->m_answeredHttp1.remove(key);
    t->strayBytes = true;
    self->m_curl->easySetopt(t->easy, CURLOPT_FORBID_REUSE, 1L); // the connection is closed
    return CURL_PREREQFUNC_ABORT;
}

bool CurlTransfers::deliverHead(Transfer *t)
{
    t->headDelivered = true;
    long status = 0;
    m_curl->easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    if (t->handler.head && !t->handler.head(Head{int(status), t->contentRange})) {
        t->stopped = true;
        return false;
    }
    return true;
}

std::size_t CurlTransfers::onHeader(char *data, std::size_t size, std::size_t count, void *transfer)
{
    auto *t = static_cast<Transfer *>(transfer);
    const std::size_t n = size * count;
    const QByteArrayView raw(data, qsizetype(n));
    const QByteArray line = raw.trimmed().toByteArray();
    // Framing that HTTP readers disagree on: the answer is read as libcurl frames it, and
    // its connection carries nothing more.
    const auto doubtful = [t] { t->owner->m_curl->easySetopt(t->easy, CURLOPT_FORBID_REUSE, 1L); };
    if (line.startsWith("HTTP/")) {
        // A new answer (after a redirect or an interim one): its head starts here.
        t->contentRange.clear();
        t->http1 = line.startsWith("HTTP/1.");
        t->sawLength = false;
        t->sawCoding = false;
    } else if (!line.isEmpty()) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
        if (t->http1) {
            const bool folded = raw.front() == ' ' || raw.front() == '\t';
            if (name.isEmpty() || folded || name.back() == ' ' || name.back() == '\t') {
                doubtful();
            } else if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
                if (t->sawLength)
                    doubtful();
                t->sawLength = true;
            } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
                t->sawCoding = true;
            }
            if (t->sawLength && t->sawCoding)
                doubtful();
        }
        if (name.compare("content-range", Qt::CaseInsensitive) == 0)
            t->contentRange = line.mid(colon + 1).trimmed();
    }
    return n;
}

std::size_t CurlTransfers::onBody(char *data, std::size_t size, std::size_t count, void *transfer)
{
    auto *t = static_cast<Transfer *>(transfer);
    const std::size_t n = size * count;
    if (t->stopped)
        return 0;
    if (!t->headDelivered && !t->owner->deliverHead(t))
        return 0;
    if (t->handler.body && !t->handler.body(data, n)) {
        t->stopped = true;
        return 0;
    }
    return n;
}

} // namespace norvik::updater

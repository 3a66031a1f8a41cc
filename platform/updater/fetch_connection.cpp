/*
 * Runs one fetch at a time as a state machine driven by socket signals. get() stores the request
 * and send() takes the open socket or a new one; readyRead then runs drain(), which calls
 * readHead() until the head is complete and readBody() after it, until complete() or finish() ends
 * the fetch. Head and body handlers may stop the fetch or start another from inside, so the code
 * around them notes m_generation first and leaves the members alone if it has moved.
 */
#include "fetch_connection.h"

#include <QSslSocket>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace norvik::updater {

namespace {

// The most the socket takes in from the system at a time, and so the most one piece holds.
constexpr qint64 kSocketBuffer = 256 * 1024;
// The socket reports every few kilobytes it decrypts; the body is handed over in pieces
// of at least this much (or what is left of it) so the cost per piece stays small...
constexpr qint64 kMinPiece = 64 * 1024;
// ... unless the last piece went longer ago than this: a slow link still shows progress,
// and nothing stays held back longer.
constexpr qint64 kHoldMs = 50;
static_assert(kMinPiece < kSocketBuffer, "a piece held back must fit in what the socket takes in");
constexpr qint64 kMaxLine = 16 * 1024;
constexpr qsizetype kMaxHead = 64 * 1024;
constexpr int kMaxRedirects = 5;

bool isRedirect(int status)
{
    // Other 3xx answers, 304 among them, are not followed and reach the head handler like any
    // final answer.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// A whole non-negative number in the given base, nothing else; -1 otherwise.
qint64 strictNumber(const QByteArray &text, int base)
{
    // Fifteen hex digits are 60 bits, so the value cannot overflow a qint64.
    if (text.isEmpty() || text.size() > 15)
        return -1;
    // toLongLong() would also take a sign or blanks around the number. Here "1f4" in base 16 gives
    // 500, while "+5" gives -1.
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hex))
            return -1;
    }
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, base);
    return ok ? n : -1;
}

} // namespace

FetchConnection::FetchConnection(QObject *parent) : QObject(parent), m_holdTimer(new QTimer(this))
{
    m_clock.start();
    // What was held back goes out when no more came soon after it.
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(int(kHoldMs));
    // The timer is not stopped when a fetch ends. Firing late, it finds nothing to do when idle,
    // or lets a small piece of the next fetch go early.
    connect(m_holdTimer, &QTimer::timeout, this, [this] {
        m_flushHeld = true;
        drain();
        m_flushHeld = false;
    });
}

FetchConnection::~FetchConnection() = default;

qint64 FetchConnection::msSinceHeard() const
{
    return m_clock.elapsed() - m_lastHeardMs;
}

// A fetch still under way is dropped without its `ended` being called.
void FetchConnection::get(const QUrl &url, std::uint64_t offset, Handler handler)
{
    if (busy())
        abort();
    m_url = url;
    m_offset = offset;
    m_handler = std::move(handler);
    m_redirects = 0;
    m_lastHeardMs = m_clock.elapsed();
    send(false);
}

void FetchConnection::abort()
{
    // A moved number makes a queued report, or a drain() further up the stack, give up on the old
    // fetch.
    ++m_generation;
    m_state = State::Idle;
    m_handler = {};
    dropSocket();
}

// Starts one request, also for a redirect or a resend; these pass `fresh` to rule out the open
// connection. Only the state of the answer is reset: handler, offset and redirect count belong to
// the whole fetch and stay.
void FetchConnection::send(bool fresh)
{
    m_state = State::Head;
    m_statusLine.clear();
    m_headers.clear();
    m_headSize = 0;
    m_kind = BodyKind::None;
    m_answered = false;
    m_draining = false;
    if (m_url.scheme() != QLatin1String("https") || m_url.host().isEmpty()) {
        // Reported from the event loop, as every other end is.
        const quint64 generation = m_generation;
        // If the fetch is aborted or replaced before this runs, the numbers differ and the new
        // fetch is not ended by mistake.
        QMetaObject::invokeMethod(this, [this, generation] {
            if (generation == m_generation)
                finish(QStringLiteral("not an https address: ") + m_url.toDisplayString());
        }, Qt::QueuedConnection);
        return;
    }
    const QString host = m_url.host();
    const int port = m_url.port(443);
    if (!fresh && m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->isEncrypted()
        && host == m_host && port == m_port) {
        m_reused = true;
        writeRequest();
        return;
    }
    dropSocket();
    m_reused = false;
    auto *socket = new QSslSocket(this);
    // Bounded bites: read all at once after a slow write, TLS copies megabytes about.
    socket->setReadBufferSize(kSocketBuffer);
    // Set before connecting, because the slots below ignore any socket that is not m_socket.
    m_socket = socket;
    m_host = host;
    m_port = port;
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        if (socket == m_socket && m_state == State::Head)
            writeRequest();
    });
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        if (socket != m_socket)
            return;
        m_lastHeardMs = m_clock.elapsed();
        drain();
    });
    connect(socket, &QSslSocket::disconnected, this, [this, socket] { onSocketEnded(socket, {}); });
    // An error and a disconnect can both be signalled for one close. Handling the first drops the
    // socket and its connections, so the second does nothing.
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        onSocketEnded(socket, error == QAbstractSocket::RemoteHostClosedError ? QString() : socket->errorString());
    });
    socket->connectToHostEncrypted(host, quint16(port));
}

void FetchConnection::writeRequest()
{
    // Leaves the path and query. With no path, "?x=1" becomes "/?x=1", since a request target must
    // begin with a slash.
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    // Nothing here decompresses, and offsets count the bytes of the file itself, so the server is
    // asked for an unencoded body.
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: "
                         + m_url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1()
                         + "\r\nAccept-Encoding: identity\r\nUser-Agent: Norvik Keral\r\n";
    // An offset of 1000 asks for "bytes=1000-", up to the end. Whether the server kept to it is
    // left to the head handler, which gets the status and Content-Range.
    if (m_offset > 0)
        request += "Range: bytes=" + QByteArray::number(quint64(m_offset)) + "-\r\n";
    request += "\r\n";
    m_socket->write(request);
}

// Reads what the socket holds for as long as the fetch can go on with it.
void FetchConnection::drain()
{
    const quint64 generation = m_generation;
    while (m_socket && m_generation == generation) {
        const bool more = m_state == State::Head ? readHead() : m_state == State::Body ? readBody() : false;
        if (!more)
            return;
    }
}

// True when the head is complete and the body can be read.
bool FetchConnection::readHead()
{
    while (m_socket->canReadLine()) {
        // A line over the limit comes back cut, without its '\n', which is how the check below
        // notices it.
        const QByteArray line = m_socket->readLine(kMaxLine + 1);
        m_answered = true;
        m_headSize += line.size();
        if (!line.endsWith('\n') || m_headSize > kMaxHead) {
            finish(QStringLiteral("the answer's head is too long"));
            return false;
        }
        const QByteArray text = line.trimmed();
        if (m_statusLine.isEmpty()) {
            m_statusLine = text; // blank lines before it are passed over
            continue;
        }
        if (text.isEmpty())
            return headComplete();
        const qsizetype colon = text.indexOf(':');
        if (colon <= 0) {
            finish(QStringLiteral("a malformed header line in the answer"));
            return false;
        }
        m_headers.append({text.left(colon).trimmed().toLower(), text.mid(colon + 1).trimmed()});
    }
    // Even part of a line counts as an answer and rules out a resend.
    if (m_socket->bytesAvailable() > 0)
        m_answered = true;
    // Without this limit a line that never ends would fill the socket's buffer, and the fetch
    // would just wait.
    if (m_socket->bytesAvailable() > kMaxLine) {
        finish(QStringLiteral("the answer's head is too long"));
        return false;
    }
    return false;
}

// Repeated headers are joined with ", ", so two Content-Length lines of 5 read "5, 5", which
// strictNumber() refuses. `name` must be in lower case.
QByteArray FetchConnection::header(const QByteArray &name) const
{
    QByteArray value;
    for (const auto &[key, text] : m_headers) {
        if (key == name)
            value += (value.isEmpty() ? QByteArray() : QByteArray(", ")) + text;
    }
    return value;
}

bool FetchConnection::headComplete()
{
    const QList<QByteArray> parts = m_statusLine.split(' ');
    const qint64 status = parts.size() >= 2 && parts[1].size() == 3 ? strictNumber(parts[1], 10) : -1;
    if (!parts[0].startsWith("HTTP/1.") || status < 100) {
        finish(QStringLiteral("not an HTTP/1 answer: ") + QString::fromLatin1(m_statusLine.left(80)));
        return false;
    }
    if (status < 200) {
        // An interim answer: the real head follows.
        m_statusLine.clear();
        m_headers.clear();
        return true;
    }
    const QByteArray connection = header("connection").toLower();
    // HTTP/1.1 keeps a connection open unless told otherwise; HTTP/1.0 closes it unless told
    // otherwise.
    m_keepAlive = parts[0] == "HTTP/1.0" ? connection.contains("keep-alive") : !connection.contains("close");
    const QByteArray coding = header("transfer-encoding").toLower();
    const QByteArray length = header("content-length");
    // The order matters: 204 and 304 have no body whatever their headers say, and a transfer
    // coding outranks Content-Length.
    if (status == 204 || status == 304) {
        m_kind = BodyKind::None;
    } else if (!coding.isEmpty()) {
        m_kind = coding.endsWith("chunked") ? BodyKind::Chunked : BodyKind::UntilClose;
        m_chunkPart = ChunkPart::Size;
    } else if (!length.isEmpty()) {
        m_left = strictNumber(length, 10);
        if (m_left < 0) {
            finish(QStringLiteral("an unreadable Content-Length: ") + QString::fromLatin1(length.left(40)));
            return false;
        }
        m_kind = BodyKind::Length;
    } else {
        m_kind = BodyKind::UntilClose;
    }
    if (m_kind == BodyKind::UntilClose)
        m_keepAlive = false;

    if (isRedirect(int(status)) && !header("location").isEmpty()) {
        // Five redirects are followed and the sixth fails.
        if (++m_redirects > kMaxRedirects) {
            finish(QStringLiteral("too many redirects"));
            return false;
        }
        const QUrl next = m_url.resolved(QUrl::fromEncoded(header("location")));
        if (!next.isValid() || next.scheme() != QLatin1String("https")) {
            finish(QStringLiteral("redirected to an address that is not https: ") + next.toDisplayString());
            return false;
        }
        // The redirect's own body is of no use: a new connection is quicker than reading it.
        m_url = next;
        // Tells the callers up the stack to stop, while m_handler stays for the answer from the
        // new address.
        ++m_generation;
        dropSocket();
        send(true);
        return false;
    }

    m_state = State::Body;
    const Head head{int(status), header("content-range")};
    const quint64 generation = m_generation;
    // If the handler itself already stopped or replaced the fetch, abort() here would hit the
    // wrong one.
    if (!m_handler.head(head)) {
        if (generation == m_generation)
            abort();
        return false;
    }
    if (generation != m_generation)
        return false;
    // An empty body ends here, as no further data would arrive to end it.
    if (m_kind == BodyKind::None || (m_kind == BodyKind::Length && m_left == 0)) {
        complete();
        return false;
    }
    return true;
}

// True when the body can go on with what the socket holds.
bool FetchConnection::readBody()
{
    const auto line = [this](QByteArray &out) {
        if (!m_socket->canReadLine()) {
            if (m_socket->bytesAvailable() > kMaxLine)
                finish(QStringLiteral("a chunk line too long"));
            return false;
        }
        out = m_socket->readLine(kMaxLine + 1);
        if (!out.endsWith('\n')) {
            finish(QStringLiteral("a chunk line too long"));
            return false;
        }
        out = out.trimmed();
        return true;
    };

    switch (m_kind) {
    case BodyKind::None:
        complete();
        return false;
    case BodyKind::Length:
        if (!deliver(m_left))
            return false;
        if (m_left == 0) {
            complete();
            return false;
        }
        return true;
    case BodyKind::UntilClose:
        // Only the close ends this body, so m_left has no meaning here.
        return deliver(std::numeric_limits<qint64>::max());
    case BodyKind::Chunked:
        break;
    }

    QByteArray text;
    // A body of one 5-byte chunk goes through Size (5), Data, DataEnd, Size (0) and Trailer, whose
    // empty line completes it.
    switch (m_chunkPart) {
    case ChunkPart::Size: {
        if (!line(text))
            return false;
        // Extensions are ignored: "1a;x=y" is a chunk of 26 bytes.
        const qsizetype extension = text.indexOf(';');
        if (extension >= 0)
            text = text.left(extension).trimmed();
        m_left = strictNumber(text, 16);
        if (m_left < 0) {
            finish(QStringLiteral("an unreadable chunk size"));
            return false;
        }
        m_chunkPart = m_left == 0 ? ChunkPart::Trailer : ChunkPart::Data;
        return true;
    }
    case ChunkPart::Data:
        if (!deliver(m_left))
            return false;
        if (m_left == 0)
            m_chunkPart = ChunkPart::DataEnd;
        return true;
    case ChunkPart::DataEnd:
        if (!line(text))
            return false;
        if (!text.isEmpty()) {
            finish(QStringLiteral("a chunk longer than its size"));
            return false;
        }
        m_chunkPart = ChunkPart::Size;
        return true;
    case ChunkPart::Trailer:
        if (!line(text))
            return false;
        // Trailer fields are dropped, but count towards the same limit as the head.
        m_headSize += text.size();
        if (m_headSize > kMaxHead) {
            finish(QStringLiteral("the answer's trailer is too long"));
            return false;
        }
        if (text.isEmpty()) {
            complete();
            return false;
        }
        return true;
    }
    return false;
}

// Hands over a piece of at most `most` bytes; true when one went and the fetch goes on.
bool FetchConnection::deliver(qint64 most)
{
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0 || most <= 0)
        return false;
    const qint64 now = m_clock.elapsed();
    // With 1 MB to come, 20 KB arriving 10 ms after the last piece is held. The last 20 KB of a
    // body goes at once, because `available` then reaches `most`.
    if (!m_draining && !m_flushHeld && available < most && available < kMinPiece && now - m_lastDeliveryMs < kHoldMs) {
        // A running timer is not restarted, or a steady trickle could put the delivery off again
        // and again.
        if (!m_holdTimer->isActive())
            m_holdTimer->start();
        return false;
    }
    if (m_buffer.size() < kSocketBuffer)
        m_buffer.resize(kSocketBuffer);
    // Bounded by `most`, so the line after a chunk stays in the socket for readBody().
    const qint64 n = m_socket->read(m_buffer.data(), std::min({available, most, kSocketBuffer}));
    if (n <= 0)
        return false;
    // Updated before the handler runs, which may start a fetch that uses these members.
    m_left -= n;
    m_lastDeliveryMs = now;
    const quint64 generation = m_generation;
    if (!m_handler.body(m_buffer.constData(), n)) {
        if (generation == m_generation)
            abort();
        return false;
    }
    return generation == m_generation;
}

void FetchConnection::onSocketEnded(QSslSocket *socket, const QString &why)
{
    if (socket != m_socket)
        return;
    if (m_state == State::Idle) {
        dropSocket(); // a kept-alive connection the server closed
        return;
    }
    // What came before the close is still to be read, however little.
    m_draining = true;
    const quint64 generation = m_generation;
    drain();
    // The rest held the end of the answer, a redirect or a failure, and the fetch was dealt with
    // there.
    if (generation != m_generation || socket != m_socket)
        return;
    if (m_state == State::Body && m_kind == BodyKind::UntilClose) {
        complete();
        return;
    }
    // send(true) clears m_reused, so a second close is reported as an error instead of looping.
    if (m_state == State::Head && m_reused && !m_answered) {
        // The server closed the kept-alive connection as the request went out: the
        // request is sent again, once, on a new one.
        send(true);
        return;
    }
    finish(why.isEmpty() ? QStringLiteral("the connection closed before the answer ended") : why);
}

void FetchConnection::complete()
{
    const bool keep = m_keepAlive && !m_draining;
    ++m_generation;
    m_state = State::Idle;
    // Moved out, with the state already Idle, because `ended` may call get(), which sets a new
    // handler.
    Handler handler = std::exchange(m_handler, {});
    if (!keep)
        dropSocket();
    if (handler.ended)
        handler.ended({});
}

void FetchConnection::finish(const QString &error)
{
    ++m_generation;
    m_state = State::Idle;
    Handler handler = std::exchange(m_handler, {});
    // The socket is never kept here: unread bytes of this answer would be taken for the head of
    // the next.
    dropSocket();
    if (handler.ended)
        handler.ended(error);
}

void FetchConnection::dropSocket()
{
    if (!m_socket)
        return;
    QSslSocket *socket = std::exchange(m_socket, nullptr);
    // Disconnected first, so that abort() does not signal back into onSocketEnded(). Deletion
    // waits for the event loop, as this may run inside one of the socket's own signals.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

} // namespace norvik::updater

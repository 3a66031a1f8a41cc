#include <migration/shared_http_client.h>

#include <http/http_rules.h>
#include <log/log_text.h>
#include <tls/trusted_authority.h>

#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>

#include <optional>

Q_LOGGING_CATEGORY(lcNorvikHttp, "norvik.http")

namespace norvik {

// "ZunoAk" is fixed once when the client is created, when nobody is signed in yet, so
// it cannot name a user; and a header the client fills in must never be taken as proof
// of who is signed in (the session cookie is). It therefore names the kit's request
// protocol: the server can tell this client's envelope apart, nothing more.
const QByteArray SharedHttpClient::kZunoAk = QByteArrayLiteral("norvik_ui/1");

namespace {

using http::headerSafe;

// A reply this large is not one of ours; stop reading rather than fill the memory.
constexpr qint64 kMaxReplyBytes = 64ll * 1024 * 1024;

// Quotes a file or field name for a Content-Disposition header.
QByteArray quoted(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + out + '"';
}

QString seconds(std::chrono::milliseconds ms)
{
    return QString::number(ms.count() / 1000.0, 'g', 3);
}

// The multipart form of a request; made anew for every sending, as sending consumes it.
QHttpMultiPart *makeForm(const NorvikFormData &fd, const QByteArray &reqBody)
{
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart text;
    text.setRawHeader("Content-Disposition", "form-data; name=\"req_body\"");
    text.setBody(reqBody);
    form->append(text);
    for (const NorvikFilePart &file : fd.files) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=" + quoted(file.field) + "; filename=" + quoted(file.fileName));
        part.setRawHeader("Content-Type", file.contentType);
        // Qt drops a part header whose value is empty; a lone space reads as the
        // empty value at the other end (the space around a value is not part of it).
        for (const auto &[name, value] : file.headers)
            part.setRawHeader(name, value.isEmpty() ? QByteArrayLiteral(" ") : value);
        part.setBody(file.content);
        form->append(part);
    }
    return form;
}

} // namespace

void CancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    Q_EMIT cancelled();
}

// Removes "." and ".." segments of an absolute path (the RFC 3986 way: ".." above the
// root stays at the root).
static QString withoutDotSegments(const QString &path)
{
    const QStringList in = path.split(u'/');
    QStringList out;
    for (qsizetype i = 1; i < in.size(); ++i) {
        const QString &segment = in.at(i);
        const bool last = i == in.size() - 1;
        if (segment == u"." || segment == u"..") {
            if (segment == u".." && !out.isEmpty())
                out.removeLast();
            if (last)
                out.append(QString()); // "/a/b/.." names the folder "/a/"
            continue;
        }
        out.append(segment);
    }
    return u'/' + out.join(u'/');
}

QUrl formUrl(const QString &base, const QString &path)
{
    QString s = base + path;
    const qsizetype scheme = s.indexOf(QStringLiteral("://"));
    const qsizetype from = scheme < 0 ? 0 : scheme + 3;
    qsizetype to = s.indexOf(QRegularExpression(QStringLiteral("[?#]")), from);
    if (to < 0)
        to = s.size();
    QString middle;
    middle.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        if (s.at(i) == u'/' && !middle.isEmpty() && middle.back() == u'/')
            continue;
        middle.append(s.at(i));
    }
    QUrl url(s.left(from) + middle + s.mid(to));
    // Encoded dots are dots to the server too.
    QString encodedPath = url.path(QUrl::FullyEncoded);
    encodedPath.replace(QStringLiteral("%2E"), QStringLiteral("."), Qt::CaseInsensitive);
    if (encodedPath.startsWith(u'/'))
        url.setPath(withoutDotSegments(encodedPath), QUrl::TolerantMode);
    return url;
}

static int effectivePort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == u"https" || scheme == u"wss";
    return url.port(secure ? 443 : 80);
}

static QString httpScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"wss")
        return QStringLiteral("https");
    if (scheme == u"ws")
        return QStringLiteral("http");
    return scheme;
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return httpScheme(a) == httpScheme(b) && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
           && effectivePort(a) == effectivePort(b);
}

static QUrl &sharedBaseUrl()
{
    static QUrl url;
    return url;
}

void setSharedHttpClientBaseUrl(const QUrl &url)
{
    sharedBaseUrl() = url;
}

SharedHttpClient &sharedHttpClient()
{
    // Process-wide, never released.
    static auto *client = new SharedHttpClient(sharedBaseUrl());
    return *client;
}

SharedHttpClient::SharedHttpClient(QUrl baseUrl, QObject *parent) : QObject(parent), m_baseUrl(std::move(baseUrl))
{
    m_defaultHeaders = {{"Accept", "application/json"}, {"ZunoAk", kZunoAk}};
    m_nam.setAutoDeleteReplies(false);
}

QUrl SharedHttpClient::urlFor(const QString &path) const
{
    return formUrl(m_baseUrl.toString(), path);
}

QByteArray SharedHttpClient::cookieHeaderFor(const QUrl &url) const
{
    http::OutgoingRequest probe;
    probe.request.setUrl(url);
    m_interceptors.runRequest(probe);
    return probe.request.rawHeader("Cookie");
}

HttpTransfer *SharedHttpClient::post(const QString &path, const NorvikRequestBody &body,
                                     const QList<QPair<QByteArray, QByteArray>> &extraHeaders, CancelToken *token)
{
    auto *transfer = new HttpTransfer(this);
    if (token && token->isCancelled()) {
        transfer->fail(HttpOutcome::Failure::Cancelled, QStringLiteral("the request was cancelled"));
        return transfer;
    }

    http::OutgoingRequest out;
    const QUrl url = urlFor(path);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        transfer->fail(HttpOutcome::Failure::Invalid, QStringLiteral("the request address is not a valid URL"));
        return transfer;
    }
    out.request.setUrl(url);
    // HTTP/1.1 only: its "request sent" signal is what ends the send limit and starts
    // the receive limit.
    out.request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The request carries the session cookie, "fsid" and maybe a password: redirects are
    // followed by the transfer itself, only within the request's origin (which also
    // rules out a step down to http); see HttpTransfer::followRedirect().
    out.request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : m_defaultHeaders)
        out.request.setRawHeader(name, value);
    for (const auto &[name, value] : extraHeaders) {
        if (!headerSafe(name) || !headerSafe(value)) {
            transfer->fail(HttpOutcome::Failure::Invalid, QStringLiteral("a request header holds a line break"));
            return transfer;
        }
        out.request.setRawHeader(name, value);
    }

    QByteArray data;
    std::optional<NorvikFormData> form;
    try {
        if (const auto *json = std::get_if<Json>(&body)) {
            out.request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            data = QByteArray::fromStdString(json->dump());
        } else {
            const auto &fd = std::get<NorvikFormData>(body);
            data = QByteArray::fromStdString(fd.reqBody.dump()); // the "req_body" field
            for (const NorvikFilePart &file : fd.files) {
                bool ok = headerSafe(file.field.toUtf8()) && headerSafe(file.fileName.toUtf8())
                          && headerSafe(file.contentType);
                for (const auto &[name, value] : file.headers)
                    ok = ok && headerSafe(name) && headerSafe(value) && !name.isEmpty();
                if (!ok) {
                    transfer->fail(HttpOutcome::Failure::Invalid,
                                   QStringLiteral("a file part of the form holds a line break in a header"));
                    return transfer;
                }
            }
            form = fd;
        }
    } catch (const nlohmann::json::exception &e) {
        transfer->fail(HttpOutcome::Failure::Invalid,
                       QStringLiteral("the request body could not be encoded: %1").arg(QString::fromUtf8(e.what())));
        return transfer;
    }

    // A redirect of status 301, 302 or 303 turns the POST into a GET without a body, as
    // in a browser; 307 and 308 send it again as it was.
    auto send = [nam = &m_nam, data, form = std::move(form)](const QNetworkRequest &request, bool withBody) {
        if (!withBody)
            return nam->get(request);
        if (!form)
            return nam->post(request, data);
        QHttpMultiPart *multipart = makeForm(*form, data);
        QNetworkReply *reply = nam->post(request, multipart);
        multipart->setParent(reply);
        return reply;
    };
    qCDebug(lcNorvikHttp).noquote() << "POST"
                                    << log::outsideText(url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
    transfer->attach(std::move(send), std::move(out), &m_interceptors, sendTimeout, receiveTimeout, token);
    return transfer;
}

void HttpTransfer::fail(HttpOutcome::Failure failure, QString description)
{
    m_outcome.failure = failure;
    m_outcome.description = std::move(description);
    // finished() never comes within post(): the caller connects first.
    QTimer::singleShot(0, this, &HttpTransfer::finish);
}

void HttpTransfer::attach(Sender send, http::OutgoingRequest request, const http::InterceptorList *interceptors,
                          std::chrono::milliseconds sendLimit, std::chrono::milliseconds receiveLimit,
                          CancelToken *token)
{
    m_send = std::move(send);
    m_unintercepted = std::move(request);
    m_interceptors = interceptors;
    m_sendWatch.setSingleShot(true);
    m_sendWatch.setInterval(sendLimit);
    m_receiveWatch.setSingleShot(true);
    m_receiveWatch.setInterval(receiveLimit);

    connect(&m_sendWatch, &QTimer::timeout, this, [=, this] {
        abortFor(HttpOutcome::Failure::Timeout,
                 QStringLiteral("the request could not be sent within %1 s").arg(seconds(sendLimit)));
    });
    connect(&m_receiveWatch, &QTimer::timeout, this, [=, this] {
        abortFor(HttpOutcome::Failure::Timeout,
                 QStringLiteral("the server sent nothing for %1 s").arg(seconds(receiveLimit)));
    });
    if (token) {
        connect(token, &CancelToken::cancelled, this,
                [=, this] { abortFor(HttpOutcome::Failure::Cancelled, QStringLiteral("the request was cancelled")); });
    }

    // Sent once the authorities the build trusts are in place: sent before, it could not
    // verify a server of the baked authority. Only the start-up's first moments wait.
    tls::whenTrusted(this, [this, token = QPointer<CancelToken>(token)] {
        if (token && token->isCancelled())
            fail(HttpOutcome::Failure::Cancelled, QStringLiteral("the request was cancelled"));
        else
            sendTo(m_unintercepted.request.url(), true);
    });
}

void HttpTransfer::abortFor(HttpOutcome::Failure why, QString description)
{
    if (m_abortReason != HttpOutcome::Failure::None || !m_reply)
        return;
    m_abortReason = why;
    m_outcome.description = std::move(description);
    m_reply->abort();
}

void HttpTransfer::sendTo(const QUrl &url, bool withBody)
{
    m_sent = m_unintercepted;
    m_sent.request.setUrl(url);
    if (!withBody)
        m_sent.request.setHeader(QNetworkRequest::ContentTypeHeader, QVariant());
    // The interceptors again for every address: the cookies are the new address's.
    m_interceptors->runRequest(m_sent);
    m_replyStarted = false;
    QNetworkReply *reply = m_send(m_sent.request, withBody);
    m_reply = reply;

    // The send limit runs from the moment the connection is up (no limit of ours on
    // connecting) and restarts on every piece sent; the receive limit runs from the
    // moment the request is out and restarts on every piece received.
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        if (!m_receiveWatch.isActive())
            m_sendWatch.start();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
        if (m_receiveWatch.isActive())
            return;
        m_sendWatch.start();
        Q_EMIT uploadProgress(sent, total);
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        m_sendWatch.stop();
        m_receiveWatch.start();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_sendWatch.stop();
        m_receiveWatch.start();
        if (m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            m_replyStarted = true;
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_sendWatch.stop();
        m_receiveWatch.start();
        if (received > kMaxReplyBytes) {
            abortFor(HttpOutcome::Failure::Transport, QStringLiteral("the reply is larger than the client accepts"));
            return;
        }
        // A failed connection reports a last (0, 0) without any reply: not progress.
        if (m_replyStarted)
            Q_EMIT downloadProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, &HttpTransfer::onReplyFinished);
}

void HttpTransfer::onReplyFinished()
{
    m_sendWatch.stop();
    m_receiveWatch.stop();
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    if (status != 0 && m_interceptors)
        m_interceptors->runReply(m_sent, *reply);
    if (m_abortReason == HttpOutcome::Failure::None && followRedirect(*reply, status))
        return;

    if (m_abortReason != HttpOutcome::Failure::None) {
        m_outcome.failure = m_abortReason;
    } else {
        m_outcome.status = status;
        m_outcome.body = reply->readAll();
        const bool success = status >= 200 && status < 300;
        if (status != 0 && (!success || reply->error() == QNetworkReply::NoError)) {
            if (!success) {
                m_outcome.failure = HttpOutcome::Failure::Status;
                m_outcome.description = m_redirectRefused.isEmpty()
                                            ? QStringLiteral("the server answered with status %1").arg(status)
                                            : m_redirectRefused;
            }
        } else if (reply->error() != QNetworkReply::NoError) {
            // A success status whose body broke off is no reply either.
            m_outcome.status = 0;
            m_outcome.body.clear();
            m_outcome.failure = HttpOutcome::Failure::Transport;
            m_outcome.description = reply->errorString();
        } else {
            m_outcome.failure = HttpOutcome::Failure::Transport;
            m_outcome.description = QStringLiteral("no reply arrived");
        }
    }
    if (!m_outcome.ok())
        qCInfo(lcNorvikHttp).noquote() << "request to" << log::outsideText(reply->url().path())
                                       << "failed:" << log::outsideText(m_outcome.description);
    reply->deleteLater();
    m_reply = nullptr;
    finish();
}

bool HttpTransfer::followRedirect(QNetworkReply &reply, int status)
{
    const bool redirect = http::isRedirectStatus(status);
    const QVariant location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!redirect || !location.isValid())
        return false;
    const QUrl target = m_sent.request.url().resolved(location.toUrl());
    // Nothing of this request may reach another origin: no cookie, no "fsid", no body.
    // The origin is the first request's; every redirect followed stayed within it.
    if (!sameOrigin(m_unintercepted.request.url(), target)) {
        m_redirectRefused =
            QStringLiteral("the server redirected the request to another address (%1), which is not followed")
                .arg(target.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        return false;
    }
    if (m_redirects >= SharedHttpClient::kMaxRedirects) {
        m_redirectRefused = QStringLiteral("the server redirected the request more than %1 times").arg(m_redirects);
        return false;
    }
    ++m_redirects;
    reply.disconnect(this);
    reply.deleteLater();
    sendTo(target, status == 307 || status == 308);
    return true;
}

void HttpTransfer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
    deleteLater();
}

} // namespace norvik

/*
 * Passes requests and replies through a list of shared interceptors, two of which deal with
 * cookies. One sets an option on the request; the other checks it before attaching cookies from
 * the jar, and again before storing the reply's. The setter must therefore be added first, or a
 * request not already marked leaves without cookies.
 */
#include <http/request_interceptor.h>

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>

namespace norvik::http {

void InterceptorList::add(std::shared_ptr<RequestInterceptor> interceptor)
{
    if (interceptor)
        m_items.append(std::move(interceptor));
}

void InterceptorList::runRequest(OutgoingRequest &request) const
{
    // The copy shares its data until add() appends, which detaches m_items and leaves this loop's
    // iterators valid.
    const auto snapshot = m_items;
    for (const auto &i : snapshot)
        i->onRequest(request);
}

void InterceptorList::runReply(const OutgoingRequest &request, QNetworkReply &reply) const
{
    const auto snapshot = m_items;
    for (const auto &i : snapshot)
        i->onReply(request, reply);
}

bool withCredentials(const OutgoingRequest &request)
{
    // A missing option yields an invalid variant, which reads as false.
    return request.options.value(QStringLiteral("withCredentials")).toBool();
}

void WithCredentialsInterceptor::onRequest(OutgoingRequest &request)
{
    request.options.insert(QStringLiteral("withCredentials"), true);
}

void CookieManager::onRequest(OutgoingRequest &request)
{
    // The access manager must neither add nor store cookies itself: this is the one
    // place they pass.
    request.request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!m_jar || !withCredentials(request))
        return;
    const QList<QNetworkCookie> cookies = m_jar->cookiesForUrl(request.request.url());
    if (cookies.isEmpty())
        return;
    QByteArray header;
    for (const QNetworkCookie &c : cookies) {
        if (!header.isEmpty())
            header += "; ";
        // Two cookies give "a=1; b=2"; attributes such as path stay out.
        header += c.toRawForm(QNetworkCookie::NameAndValueOnly);
    }
    // Replaces a Cookie header set earlier.
    request.request.setRawHeader("Cookie", header);
}

void CookieManager::onReply(const OutgoingRequest &request, QNetworkReply &reply)
{
    if (!m_jar || !withCredentials(request))
        return;
    const QVariant set = reply.header(QNetworkRequest::SetCookieHeader);
    if (!set.isValid())
        return;
    const auto cookies = set.value<QList<QNetworkCookie>>();
    // After a followed redirect this is the final address, not the requested one.
    if (!cookies.isEmpty())
        m_jar->setCookiesFromUrl(cookies, reply.url());
}

} // namespace norvik::http

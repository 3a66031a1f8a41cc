#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QVariantMap>

#include <memory>

class QNetworkCookieJar;
class QNetworkReply;

namespace norvik::http {

// An outgoing request as the interceptors see it: the request itself and the extra
// request options that are not HTTP headers (such as "withCredentials").
struct OutgoingRequest
{
    QNetworkRequest request;
    QVariantMap options;
};

// One link of the chain every request and every reply of the shared client passes.
class RequestInterceptor
{
public:
    virtual ~RequestInterceptor() = default;
    // Runs before the request is sent, in list order.
    virtual void onRequest(OutgoingRequest &) {}
    // Runs when the reply has arrived (a failure status included), in list order, with
    // the options the request was sent with.
    virtual void onReply(const OutgoingRequest &, QNetworkReply &) {}
};

// The interceptor list of a client. Runs over a snapshot, so an interceptor added
// while a request passes takes effect from the next request on.
class InterceptorList
{
public:
    void add(std::shared_ptr<RequestInterceptor> interceptor);
    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    [[nodiscard]] const QList<std::shared_ptr<RequestInterceptor>> &items() const { return m_items; }

    void runRequest(OutgoingRequest &request) const;
    void runReply(const OutgoingRequest &request, QNetworkReply &reply) const;

private:
    QList<std::shared_ptr<RequestInterceptor>> m_items;
};

// Marks every request "withCredentials": the cookie manager below only sends and
// stores cookies for requests so marked, as a browser does for cross-origin calls.
class WithCredentialsInterceptor : public RequestInterceptor
{
public:
    void onRequest(OutgoingRequest &request) override;
};

// Sends the stored cookies that match a request and stores the cookies its reply sets.
// The network access manager's own cookie handling is switched off for the request, so
// this is the one place cookies pass. The jar is not owned.
class CookieManager : public RequestInterceptor
{
public:
    explicit CookieManager(QNetworkCookieJar *jar) : m_jar(jar) {}
    void onRequest(OutgoingRequest &request) override;
    void onReply(const OutgoingRequest &request, QNetworkReply &reply) override;
    [[nodiscard]] QNetworkCookieJar *jar() const { return m_jar; }

private:
    QNetworkCookieJar *m_jar;
};

[[nodiscard]] bool withCredentials(const OutgoingRequest &request);

} // namespace norvik::http

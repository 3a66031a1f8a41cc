// The start-up's HTTP steps: the shared HTTP client and its persistent cookie store.
#include <http/persistent_cookie_jar.h>
#include <migration/shared_http_client.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>

#include <QDir>
#include <QStandardPaths>

namespace norvik::detail {

void httpIstemcisiKur()
{
    // The first use creates the client from the settings just stored.
    sharedHttpClient().interceptors().add(std::make_shared<http::WithCredentialsInterceptor>());
}

QCoro::Task<> cerezDeposuKur()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        throw ServiceError("the documents folder is unknown, so the cookie store has no place");
    // The documents folder's path directly followed by "/.cookies/".
    const QString folder = documents + QStringLiteral("/.cookies/");
    // Process-wide, never released: the cookie manager uses it for the whole run.
    auto *jar = new http::PersistentCookieJar(folder);
    if (!jar->open()) {
        const std::string why = jar->errorString().toStdString();
        delete jar;
        throw ServiceError("the cookie store could not be opened: " + why);
    }
    // Behind the "withCredentials" interceptor that httpIstemcisiKur() added.
    sharedHttpClient().interceptors().add(std::make_shared<http::CookieManager>(jar));
    co_return;
}

} // namespace norvik::detail

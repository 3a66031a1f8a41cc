/*
 * Opens libcurl at run time, looks up each function by its symbol name and starts the library's
 * global state. The first get() does this work and keeps the outcome, so a failed load is not
 * tried again. The error text alone decides whether callers receive the table or null.
 */
#include <updater/curl_library.h>

#include <QLibrary>

#include <mutex>
#include <type_traits>

namespace norvik::updater {

namespace {

struct Loaded
{
    CurlLibrary functions;
    QString error; // empty when every function was found
};

Loaded load()
{
    Loaded out;
    // Never unloaded: libcurl keeps global state (its TLS backend's among it) until exit.
    static QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load()) {
        out.error = QStringLiteral("libcurl could not be loaded: ") + library.errorString();
        return out;
    }
    bool complete = true;
    const auto resolve = [&](auto &function, const char *name) {
        // The cast takes its type from the member, so the compiler cannot notice a name paired
        // with the wrong one.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        if (!function) {
            // The lookups go on after a miss, so with several missing the error names the last.
            complete = false;
            out.error = QStringLiteral("libcurl has no %1: %2").arg(QLatin1String(name), library.errorString());
        }
    };
    CurlLibrary &f = out.functions;
    resolve(f.globalInit, "curl_global_init");
    resolve(f.easyInit, "curl_easy_init");
    resolve(f.easyCleanup, "curl_easy_cleanup");
    resolve(f.easySetopt, "curl_easy_setopt");
    resolve(f.easyGetinfo, "curl_easy_getinfo");
    resolve(f.easyStrerror, "curl_easy_strerror");
    resolve(f.multiInit, "curl_multi_init");
    resolve(f.multiCleanup, "curl_multi_cleanup");
    resolve(f.multiSetopt, "curl_multi_setopt");
    resolve(f.multiAddHandle, "curl_multi_add_handle");
    resolve(f.multiRemoveHandle, "curl_multi_remove_handle");
    resolve(f.multiSocketAction, "curl_multi_socket_action");
    resolve(f.multiInfoRead, "curl_multi_info_read");
    resolve(f.shareInit, "curl_share_init");
    resolve(f.shareSetopt, "curl_share_setopt");
    resolve(f.shareCleanup, "curl_share_cleanup");
    resolve(f.slistFreeAll, "curl_slist_free_all");
    // The calls below go through the table and would crash on a null pointer.
    if (!complete)
        return out;
    if (const CURLcode code = f.globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        out.error = QStringLiteral("libcurl could not start: ") + QString::fromUtf8(f.easyStrerror(code));
    return out;
}

} // namespace

const CurlLibrary *CurlLibrary::get(QString *error)
{
    static std::once_flag once;
    static Loaded loaded;
    // Threads that arrive during the load wait here; afterwards `loaded` is only read, so it needs
    // no lock.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.error.isEmpty()) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

} // namespace norvik::updater

#pragma once
// libcurl, loaded the first time the updater makes a transfer rather than with the
// program. Only the update page's check and download use it, and with what it pulls in
// (GnuTLS, LDAP, SASL, SSH, RTMP and a dozen more) it would add about 3 MiB and a score
// of libraries to every start. The program still needs Debian's OpenSSL flavour of it,
// libcurl.so.4: the transfers hand OpenSSL objects to it and read OpenSSL's from it.

#include <QString>

#include <curl/curl.h>

namespace norvik::updater {

struct CurlLibrary
{
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_setopt) multiSetopt = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_share_init) shareInit = nullptr;
    decltype(&::curl_share_setopt) shareSetopt = nullptr;
    decltype(&::curl_share_cleanup) shareCleanup = nullptr;
    decltype(&::curl_slist_free_all) slistFreeAll = nullptr;

    // The library, loaded, resolved and globally initialised once for the process (from
    // any thread); null when it cannot be, with why in `error`.
    [[nodiscard]] static const CurlLibrary *get(QString *error);
};

} // namespace norvik::updater

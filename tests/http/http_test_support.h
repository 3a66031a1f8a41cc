#pragma once
// Shared set-up of the request-layer tests: the client pointed at the fixture through
// the service settings, the start-up's HTTP steps run for real over a temporary documents
// folder, and a socket that exists but is not connected ("fsid" is then "null").

#include "https_fixture.h"
#include <migration/shared_http_client.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>
#include <socketio/socketio_client.h>
#include <tls/trusted_authority.h>

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace http_test {

// Must run before anything creates the shared client: it is created from the settings
// in force at its first use.
inline bool setUpClient(const QString &serverUrl, const QString &prefix, const QTemporaryDir &home)
{
    qputenv("HOME", QFile::encodeName(home.path() + QStringLiteral("/home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    if (!norvik::tls::installTrustedAuthority())
        return false;
    norvik::NorvikServiceSettings settings;
    settings.norvikServerUrl = serverUrl;
    settings.norvikServerIstekOnEk = prefix;
    norvik::NorvikCoreService::setServiceSettings(std::move(settings));
    norvik::detail::httpIstemcisiKur();
    QCoro::waitFor(norvik::detail::cerezDeposuKur());
    return true;
}

// A socket that never connects: its identifier stays empty.
inline norvik::socketio::Client *idleSocket()
{
    norvik::socketio::ClientOptions options;
    options.url = QUrl(HttpsFixture::unreachableUrl());
    options.autoConnect = false;
    options.reconnection = false;
    static auto *socket = new norvik::socketio::Client(options);
    return socket;
}

inline QString text(const std::optional<QString> &t)
{
    return t ? *t : QStringLiteral("<none>");
}

} // namespace http_test

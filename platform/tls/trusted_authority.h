#pragma once

#include <QList>
#include <QSslCertificate>

namespace norvik::tls {

// The authority baked into this build (empty when the build trusts only the system's).
[[nodiscard]] QList<QSslCertificate> bakedAuthorities();

// Adds the baked authority to the process-wide default TLS configuration, which both
// QNetworkAccessManager and QWebSocket start from. Peer verification stays on: errors
// are never ignored. Safe to call more than once. Returns false when the baked PEM
// could not be parsed (a broken build setting), true otherwise.
bool installTrustedAuthority();

// Starts loading the TLS backend (the TLS library and its configuration) on a pool thread,
// so that the first secure socket does not wait for it on the GUI thread. Configures
// nothing; safe to call more than once and from any thread.
void preloadBackend();

} // namespace norvik::tls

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

// Loads the TLS backend (the TLS library and its configuration) now, so that a thread
// other than the GUI thread can take that time before the first secure socket needs it.
// Configures nothing; safe to call more than once and from any thread.
void loadBackend();

} // namespace norvik::tls

#pragma once

#include <QFuture>
#include <QList>
#include <QSslCertificate>

namespace norvik::tls {

// The authority baked into this build (empty when the build trusts only the system's).
[[nodiscard]] QList<QSslCertificate> bakedAuthorities();

// Whether this build bakes an authority in (its PEM text is not empty).
[[nodiscard]] bool hasBakedAuthority();

// What the process-wide TLS configuration must trust when an authority is baked in: the
// system's authorities and the baked one. Empty when none is baked in: the system's are
// then found by Qt itself, on demand. Reads the whole system store (tens of milliseconds):
// safe on any thread. Throws std::runtime_error when the baked PEM cannot be parsed.
[[nodiscard]] QList<QSslCertificate> authoritiesToTrust();

// The same, read on a pool thread; the future holds the list, or the parse error.
[[nodiscard]] QFuture<QList<QSslCertificate>> authoritiesToTrustInBackground();

// Makes `authorities` the CA list of the process-wide default TLS configuration, which
// both QNetworkAccessManager and QWebSocket start from; nothing when empty. Peer
// verification stays on: errors are never ignored. GUI thread.
void trust(const QList<QSslCertificate> &authorities);

// authoritiesToTrust() then trust(), on the calling thread. Safe to call more than once.
// Returns false when the baked PEM could not be parsed (a broken build setting).
bool installTrustedAuthority();

// Loads the TLS backend (the TLS library and its configuration) now, so that a thread
// other than the GUI thread can take that time before the first secure socket needs it.
// Configures nothing; safe to call more than once and from any thread.
void loadBackend();

} // namespace norvik::tls

#pragma once

#include <QFuture>
#include <QList>
#include <QSslCertificate>

#include <functional>
#include <string_view>

namespace norvik::tls {

// The authority baked into this build (empty when the build trusts only the system's).
[[nodiscard]] QList<QSslCertificate> bakedAuthorities();

// Whether this build bakes an authority in (its PEM text is not empty).
[[nodiscard]] bool hasBakedAuthority();

// How many certificates of PEM text `pem` can be read; Qt would read the same ones.
// Read with OpenSSL itself: a QSslCertificate loads Qt's TLS backend plugin, some
// milliseconds of the thread that first makes one.
[[nodiscard]] int readablePemCertificates(std::string_view pem);

// Whether the baked authority can be read (see readablePemCertificates()); the build
// checks it (check_baked_authority.cpp).
[[nodiscard]] bool bakedAuthorityReadable();

// The system's authorities: the certificate bundle OpenSSL reads, or Qt's reading of the
// store's folders when there is none. Tens of milliseconds: any thread.
[[nodiscard]] QList<QSslCertificate> systemAuthorities();

// What the process-wide TLS configuration must trust when an authority is baked in: the
// system's authorities and the baked one. Empty when none is baked in: the system's are
// then found by Qt itself, on demand. Reads the whole system store (tens of milliseconds):
// safe on any thread. Throws std::runtime_error when the baked PEM cannot be parsed.
[[nodiscard]] QList<QSslCertificate> authoritiesToTrust();

// The same, read on a pool thread; the future holds the list, or the parse error.
[[nodiscard]] QFuture<QList<QSslCertificate>> authoritiesToTrustInBackground();

// Makes `authorities` the CA list of the process-wide default TLS configuration, which
// both QNetworkAccessManager and QWebSocket start from; nothing when empty. Peer
// verification stays on: errors are never ignored. Any thread: Qt guards the default
// configuration, and the read-modify-write here is guarded as well.
void trust(const QList<QSslCertificate> &authorities);

// Hands `authorities`, once read, to trust() on the thread that finishes the read, and
// until then keeps trustReady() unfinished; a read that fails trusts nothing more but
// still finishes it. Nothing here waits on an object of the caller's, so the program may
// end before the read does. A QFuture keeps one continuation only (a second replaces the
// first): this takes the one of `authorities`, and returns a future of its own, finished
// with trustReady(), that may take the next step. Once per process: later calls do
// nothing and return a finished future.
QFuture<void> trustWhenRead(QFuture<QList<QSslCertificate>> authorities);

// Finished once the trust started by trustWhenRead() is in place, or at once when none
// was started. Secure connections wait for it, so that none starts without the authority.
// Shared by every waiter: watch it (whenTrusted()), never give it a continuation.
[[nodiscard]] QFuture<void> trustReady();

// Calls `then` once trustReady() has finished: at once when it has, else later on
// `context`'s thread. Never when `context` is destroyed first: a request or socket that
// is gone before the trust is in place has nothing left to start. `context` must live on
// the calling thread.
void whenTrusted(QObject *context, std::function<void()> then);

// authoritiesToTrust() then trust(), on the calling thread. Safe to call more than once.
// Returns false when the baked PEM could not be parsed (a broken build setting).
bool installTrustedAuthority();

// Loads the TLS backend (the TLS library and its configuration) now, so that a thread
// other than the GUI thread can take that time before the first secure socket needs it.
// Configures nothing; safe to call more than once and from any thread.
void loadBackend();

namespace detail {
// The PEM text of the authority baked into this build, empty when none is.
[[nodiscard]] std::string_view bakedPemText();
} // namespace detail

} // namespace norvik::tls

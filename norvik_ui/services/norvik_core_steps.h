#pragma once
// Start-up steps whose facilities live in their own files.

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QSslCertificate>

namespace norvik::detail {

// The request interceptor that marks every request "withCredentials"
// (creates the shared HTTP client).
void httpIstemcisiKur();
// The persistent cookie store under the documents folder's ".cookies/".
QCoro::Task<> cerezDeposuKur();
// The translation files, in order.
QCoro::Task<> cevirileriYukle();
// Finished once the start-up's pool thread has loaded the TLS backend, or the plugins of
// QNetworkInformation; finished from the start when no start-up began those loads.
QFuture<void> tlsBackendLoaded();
QFuture<void> networkInformationLoaded();
// The authorities to trust (tls::authoritiesToTrust()), read on the start-up's pool thread
// after the TLS backend; read on a pool thread of its own when no start-up began it.
QFuture<QList<QSslCertificate>> authoritiesRead();
// Opens the socket when the settings ask for it; does not wait for the connection.
QCoro::Task<> soketAc();

} // namespace norvik::detail

#pragma once
// Start-up steps whose facilities live in their own files.

#include <QCoro/QCoroTask>
#include <QFuture>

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
// Opens the socket when the settings ask for it; does not wait for the connection.
QCoro::Task<> soketAc();

} // namespace norvik::detail

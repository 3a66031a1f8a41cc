#pragma once
// Start-up steps whose facilities live in their own files.

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>

namespace norvik::detail {

// The request interceptor that marks every request "withCredentials"
// (creates the shared HTTP client).
void httpIstemcisiKur();
// The persistent cookie store under the documents folder's ".cookies/".
QCoro::Task<> cerezDeposuKur();
// The translation files, in order.
QCoro::Task<> cevirileriYukle();
// Finished once the start-up's pool thread has loaded the plugins of QNetworkInformation;
// finished from the start when no start-up began that load. Watched, never continued:
// a QFuture keeps a single continuation.
QFuture<void> networkInformationLoaded();
// Lets the start-up's pool thread load what only connections need (the TLS backend, the
// authorities to trust, the network-information plugins); held back until then so as not
// to slow the window's first frame. Idempotent.
void connectionsMayLoad();
// Opens the socket when the settings ask for it; does not wait for the connection.
QCoro::Task<> soketAc();

} // namespace norvik::detail

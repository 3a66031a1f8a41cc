#pragma once

#include <services/norvik_service_settings.h>

#include <QCoro/QCoroTask>

namespace norvik::sistem {

// The settings the entry point hands to the kit: the application (name, title, route
// tree, first route) and the services (server and socket on one endpoint, the request
// prefix, the socket with its device-announcing middleware).
[[nodiscard]] NorvikServiceSettings uygulamaAyarlari();

// The entry point's two waits: init with these settings, then mounting the window.
QCoro::Task<> baslat();

} // namespace norvik::sistem

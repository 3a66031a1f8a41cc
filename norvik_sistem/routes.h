#pragma once

#include <router/route_element.h>

#include <QList>

namespace norvik::sistem {

// The application's route tree: one root, "/keral", with the areas admin, uye and kisi.
[[nodiscard]] QList<router::RouteElement> routes();
// The window layout of "/keral", BaseWindow: the title bar above the page.
[[nodiscard]] QUrl windowLayout();

} // namespace norvik::sistem

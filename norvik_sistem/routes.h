#pragma once

#include "route_element.h"

#include <QList>

namespace norvik::sistem {

// The application's route tree: one root, "/keral", with the areas admin, uye and kisi.
[[nodiscard]] QList<router::RouteElement> routes();

} // namespace norvik::sistem

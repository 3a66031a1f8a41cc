#pragma once

#include "route_element.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

namespace norvik {

// The entry animation of every page: a QML component (an Animation) that the route
// outlet instantiates with `target` set to the page's container and starts.
[[nodiscard]] QUrl defaultRouteTransition();
// Runs after a route has been entered; the default does nothing.
using AfterRouteTransition = std::function<void(const QString &path)>;
void defaultAfterRouteTransition(const QString &path);

struct NorvikAppSettings
{
    QString uygulamaIsmi = QStringLiteral("Norvik");
    QList<router::RouteElement> routes;
    QString title = QStringLiteral("Norvik");
    QString firstRouteUrl = QStringLiteral("/");
    QUrl routeTransition = defaultRouteTransition();
    AfterRouteTransition afterRouteTransition = defaultAfterRouteTransition;
};

} // namespace norvik

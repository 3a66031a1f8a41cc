#pragma once

#include <router/route_element.h>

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
    // The layout the shell puts around the kit's own pages and the unknown-route page:
    // the application's window layout, so that they too have the window's surface and
    // its title bar, the only way to move or close a frameless window. Empty: shown bare.
    QUrl windowLayout;
};

} // namespace norvik

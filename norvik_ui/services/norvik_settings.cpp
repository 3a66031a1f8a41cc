/*
 * Supplies the kit's defaults: the route transition's QML, an after-transition hook that does
 * nothing, and a local server address.
 */
#include <services/norvik_service_settings.h>

namespace norvik {

QUrl defaultRouteTransition()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/DefaultRouteTransition.qml"));
}

void defaultAfterRouteTransition(const QString &) {}

QString defaultKitServerUrl()
{
    return QStringLiteral("https://localhost:3000/");
}

} // namespace norvik

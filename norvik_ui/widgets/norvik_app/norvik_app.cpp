#include <widgets/norvik_app/norvik_app.h>

#include <accessibility/accessible_item_factory.h>
#include <router/router.h>
#include <services/norvik_core_service.h>
#include <ui/focus/norvik_focus.h>
#include <ui/themes/norvik_themes.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace norvik {

namespace {
QUrl kitView(const char *relative)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/") + QLatin1String(relative));
}
} // namespace

NorvikAppState::NorvikAppState(QObject *parent) : QObject(parent)
{
    // Follow the platform's light or dark setting while the program runs: the themes are
    // built anew on every change of the brightness.
    connect(NorvikCoreService::state(), &NorvikCoreState::parlaklikChanged, this, [] {
        NorvikThemes::instance()->useDark(NorvikCoreService::state()->parlaklik() == NorvikCoreState::Dark);
    });
    qApp->installEventFilter(this);
    readPlatformBrightness();
    // Focus rings show from the first key press on, also one made before any ring exists.
    NorvikFocus::instance();
    // Before the window's items are made: an item's accessible interface is made once
    // and kept, so the busy and disabled states must come with the first one.
    AccessibleItemFactory::install();
}

NorvikAppState::~NorvikAppState()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QUrl NorvikAppState::unknownRouteView()
{
    return kitView("pages/BilinmeyenRota.qml");
}

QList<router::RouteElement> NorvikAppState::kitRoutes()
{
    using router::RouteElement;
    QList<RouteElement> routes;
    const struct
    {
        const char *path;
        const char *view;
    } pages[] = {
        {"/norvik_ui_ornekler", "pages/norvik_ui_ornekler/NorvikUiOrnekler.qml"},
        {"/norvik-login", "pages/norvik_login/NorvikLoginScreen.qml"},
        {"/norvik-signup", "pages/norvik_login/NorvikSignUpScreen.qml"},
    };
    for (const auto &page : pages)
        routes.append(RouteElement::page(QLatin1String(page.path), kitView(page.view)));
    routes.append(RouteElement::page(QStringLiteral(":_(.*)"), unknownRouteView()));
    return routes;
}

QList<router::RouteElement> NorvikAppState::routeList(const NorvikAppSettings &settings)
{
    QList<router::RouteElement> routes = settings.routes;
    // A nested element without a path segment of its own: the kit's addresses stay as
    // they are, inside the window layout.
    if (settings.windowLayout.isEmpty())
        routes.append(kitRoutes());
    else
        routes.append(router::RouteElement::nested(QString(), settings.windowLayout, kitRoutes()));
    return routes;
}

QString NorvikAppState::title() const
{
    return NorvikCoreService::serviceSettings().appSettings.title;
}

void NorvikAppState::mount()
{
    const NorvikAppSettings &app = NorvikCoreService::serviceSettings().appSettings;
    router::RouterConfig config;
    config.routes = routeList(app);
    config.initialLocation = app.firstRouteUrl;
    config.transition = app.routeTransition;
    config.afterEnter = app.afterRouteTransition;
    router::Router::instance()->configure(std::move(config));
}

bool NorvikAppState::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        readPlatformBrightness();
    return QObject::eventFilter(watched, event);
}

void NorvikAppState::readPlatformBrightness()
{
    // Qt 6.4 has no colour-scheme hint; the platform palette's window colour tells.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    NorvikCoreService::state()->setParlaklik(window.lightness() < 128 ? NorvikCoreState::Dark : NorvikCoreState::Light);
}

} // namespace norvik

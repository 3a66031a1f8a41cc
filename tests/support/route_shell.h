#pragma once
// The real shell for tests: NorvikApp mounted with the application's settings, and
// helpers that read the chain of layouts and page the route outlets show.

#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>

#include <QCoro/QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace route_shell {

inline bool isOutlet(const QObject *object)
{
    return QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String("RouteOutlet"));
}

inline QQuickItem *firstOutletBelow(QQuickItem *item)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (isOutlet(child))
            return child;
    }
    for (QQuickItem *child : children) {
        if (QQuickItem *found = firstOutletBelow(child))
            return found;
    }
    return nullptr;
}

// The outlets from the root to the page's, each showing one view of the chain.
inline QList<QQuickItem *> outlets(QQuickItem *root)
{
    QList<QQuickItem *> out;
    for (QQuickItem *outlet = root; outlet;) {
        auto *view = outlet->property("view").value<QQuickItem *>();
        if (!view)
            break;
        out.append(outlet);
        outlet = firstOutletBelow(view);
    }
    return out;
}

inline QQuickItem *viewOf(QQuickItem *outlet)
{
    return outlet->property("view").value<QQuickItem *>();
}

// The object names of the views from the outermost layout to the page.
inline QStringList shownChain(QQuickItem *root)
{
    QStringList out;
    for (QQuickItem *outlet : outlets(root))
        out.append(viewOf(outlet)->objectName());
    return out;
}

inline QQuickItem *innermostOutlet(QQuickItem *root)
{
    const QList<QQuickItem *> all = outlets(root);
    return all.isEmpty() ? root : all.constLast();
}

// The item an outlet moves and fades when its view comes in.
inline QQuickItem *entryContainer(QQuickItem *outlet)
{
    QQuickItem *view = viewOf(outlet);
    return view && view->parentItem() ? view->parentItem()->parentItem() : nullptr;
}

// Mounts NorvikApp.qml on `engine` with these application settings (the service
// settings in force otherwise stay), after loading the translations as the start-up
// does; the window, or null.
inline QQuickWindow *mount(QQmlApplicationEngine &engine, norvik::NorvikAppSettings app)
{
    norvik::NorvikServiceSettings settings = norvik::NorvikCoreService::serviceSettings();
    settings.appSettings = std::move(app);
    norvik::NorvikCoreService::setServiceSettings(std::move(settings));
    QCoro::waitFor(norvik::detail::cevirileriYukle());
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Norvik/Ui/widgets/norvik_app/NorvikApp.qml")));
    return engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
}

inline QQuickItem *rootOutlet(QQuickWindow *window)
{
    return window ? window->findChild<QQuickItem *>(QStringLiteral("rootOutlet")) : nullptr;
}

// The first item below `item` (itself included) whose object name is `name`.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace route_shell

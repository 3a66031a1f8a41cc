#pragma once

#include <router/route_tree.h>

#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <functional>

namespace norvik::router {

struct RouterConfig
{
    QList<RouteElement> routes;
    QString initialLocation = QStringLiteral("/");
    QUrl transition;                                 // entry animation of every page
    std::function<void(const QString &)> afterEnter; // run after a route has been entered
};

// The process-wide router. QML sees it as the singleton Router: `Router.go(path)`,
// `Router.currentPath` (the current address) and the resolved `chain` of views.
class Router : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentPathChanged)
    Q_PROPERTY(QVariantList chain READ chain NOTIFY currentPathChanged)
    Q_PROPERTY(QVariantMap params READ params NOTIFY currentPathChanged)
    Q_PROPERTY(QUrl transition READ transition NOTIFY configured)
public:
    static Router *instance();
    static Router *create(QQmlEngine *, QJSEngine *);

    // Replaces the route list and opens the first address.
    void configure(RouterConfig config);

    Q_INVOKABLE void go(const QString &path);

    [[nodiscard]] QString currentPath() const { return m_currentPath; }
    [[nodiscard]] QVariantList chain() const;
    [[nodiscard]] QVariantMap params() const;
    [[nodiscard]] QUrl transition() const { return m_config.transition; }
    [[nodiscard]] const RouteTree &tree() const { return m_tree; }

    // Called by the route outlet once the page of the current address is in place.
    Q_INVOKABLE void notifyEntered();

Q_SIGNALS:
    void currentPathChanged();
    void configured();

private:
    explicit Router(QObject *parent = nullptr);
    RouterConfig m_config;
    RouteTree m_tree;
    RouteMatch m_match;
    QString m_currentPath;
};

} // namespace norvik::router

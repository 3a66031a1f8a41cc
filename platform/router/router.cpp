#include <router/router.h>

namespace norvik::router {

Router::Router(QObject *parent) : QObject(parent) {}

Router *Router::instance()
{
    static Router *router = new Router; // lives for the process
    return router;
}

Router *Router::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void Router::configure(RouterConfig config)
{
    m_config = std::move(config);
    m_tree = RouteTree(m_config.routes);
    Q_EMIT configured();
    m_currentPath.clear();
    go(m_config.initialLocation);
}

void Router::go(const QString &path)
{
    // Addresses are absolute; a relative one is taken from the root.
    QString target = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    m_match = m_tree.match(target);
    m_currentPath = target;
    // Told even when the address is the same, so a repeated go() rebuilds the page.
    Q_EMIT currentPathChanged();
}

QVariantList Router::chain() const
{
    QVariantList out;
    for (const QUrl &url : m_match.chain)
        out.append(url);
    return out;
}

QVariantMap Router::params() const
{
    QVariantMap out;
    for (auto it = m_match.params.cbegin(); it != m_match.params.cend(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

void Router::notifyEntered()
{
    if (m_config.afterEnter)
        m_config.afterEnter(m_currentPath);
}

} // namespace norvik::router

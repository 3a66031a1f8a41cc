#pragma once

#include <router/route_element.h>

#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace norvik::router {

struct RouteMatch
{
    bool matched = false;
    QList<QUrl> chain;             // views from the outermost layout to the page
    QMap<QString, QString> params; // path parameters by name
    QString pattern;               // the full path pattern of the matched page
};

// Resolves addresses against a route tree. Routes are tried in list order, depth first;
// a nested element matches only through one of its children.
class RouteTree
{
public:
    RouteTree() = default;
    explicit RouteTree(const QList<RouteElement> &routes);

    [[nodiscard]] RouteMatch match(const QString &address) const;
    // The full path pattern of every page, in the order they are tried.
    [[nodiscard]] QStringList patterns() const;

    // "/a/" + "b" -> "/a/b"; "/x" stays absolute; an empty parent leaves the segment as is.
    [[nodiscard]] static QString joinPath(const QString &parent, const QString &segment);
    // Pattern to an anchored regular expression; parameter names in order.
    [[nodiscard]] static QRegularExpression compile(const QString &pattern, QStringList *names);

private:
    struct Leaf
    {
        QString pattern;
        // A pattern without parameters matches by plain comparison: compiling an
        // expression for each of them would cost the first navigation milliseconds.
        bool literal = false;
        QRegularExpression regex;
        QStringList names;
        QList<QUrl> chain;
    };
    void addLeaves(const RouteElement &element, const QString &parentPath, QList<QUrl> chain);
    QList<Leaf> m_leaves;
};

} // namespace norvik::router

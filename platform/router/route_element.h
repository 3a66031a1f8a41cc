#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace norvik::router {

// One element of a route tree: a page (a path segment and its view) or a nested layout
// (a path segment, the layout that wraps the matched child's view, and the children).
// A segment starting with "/" is absolute; any other is appended to the parent's path.
// A segment may hold path parameters: ":name" (one segment) or ":name(regex)".
struct RouteElement
{
    enum class Kind { Page, Nested };

    Kind kind = Kind::Page;
    QString path;
    QUrl view; // the page, or the layout (empty: the child's view passes unchanged)
    QList<RouteElement> children;

    static RouteElement page(QString path, QUrl view) { return {Kind::Page, std::move(path), std::move(view), {}}; }
    static RouteElement nested(QString path, QUrl layout, QList<RouteElement> children)
    {
        return {Kind::Nested, std::move(path), std::move(layout), std::move(children)};
    }
};

} // namespace norvik::router

#include <accessibility/accessible_item_factory.h>

#include <accessibility/accessible_item.h>

#include <QtQuick/private/qquickitem_p.h>

namespace norvik {

namespace {
QAccessibleInterface *makeInterface(const QString &, QObject *object)
{
    // Asked once per class up the item's class chain; the first ask, with the most
    // derived class, decides. Items without an `Accessible` of their own stay out of
    // the tree, as with Qt Quick's factory.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    return new AccessibleItem(item);
}
} // namespace

void AccessibleItemFactory::install()
{
    // Factories installed later are asked first.
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace norvik

#include <accessibility/accessible_state.h>

#include <QAccessible>

namespace norvik {

AccessibleState::AccessibleState(QObject *parent) : QObject(parent) {}

void AccessibleState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
    // Assistive technology caches states; it learns of a change only by this event.
    if (QAccessible::isActive() && parent()) {
        QAccessible::State changed;
        changed.busy = true;
        QAccessibleStateChangeEvent event(parent(), changed);
        QAccessible::updateAccessibility(&event);
    }
}

AccessibleState *AccessibleState::of(QObject *item)
{
    // The attached object is the item's child. Not qmlAttachedPropertiesObject(): it keeps
    // the first lookup of the type for good, and one made before the module's first import
    // (the log-in page's states are read before any page imports it) finds nothing.
    return item->findChild<AccessibleState *>(QString(), Qt::FindDirectChildrenOnly);
}

AccessibleState *AccessibleState::qmlAttachedProperties(QObject *object)
{
    return new AccessibleState(object);
}

} // namespace norvik

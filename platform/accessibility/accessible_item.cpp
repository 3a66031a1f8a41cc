/*
 * Adds disabled and busy to the state Qt Quick reports for an item, and announces changes of its
 * enabled flag.
 */
#include <accessibility/accessible_item.h>

#include <accessibility/accessible_state.h>

namespace norvik {

AccessibleItem::AccessibleItem(QQuickItem *item) : QAccessibleQuickItem(item)
{
    // Assistive technology caches states: a changed `enabled` reaches it by this event.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        if (!QAccessible::isActive())
            return;
        QAccessible::State changed;
        // The bit marks which state changed, not its new value, so it is set on enabling too;
        // listeners then read state().
        changed.disabled = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

QAccessible::State AccessibleItem::state() const
{
    QAccessible::State state = QAccessibleQuickItem::state();
    if (!item()->isEnabled())
        state.disabled = true;
    if (const AccessibleState *own = AccessibleState::of(item()))
        state.busy = own->busy();
    return state;
}

} // namespace norvik

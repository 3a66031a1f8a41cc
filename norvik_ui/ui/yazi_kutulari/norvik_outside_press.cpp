/*
 * Reports presses outside a target item by filtering the events of the window that holds it.
 * setTarget() follows the item from window to window, and watch() moves the filter along, so one
 * window at most is filtered.
 */
#include <ui/yazi_kutulari/norvik_outside_press.h>

#include <QMouseEvent>
#include <QQuickWindow>

namespace norvik {

void NorvikOutsidePress::setTarget(QQuickItem *item)
{
    if (item == m_target)
        return;
    // Without this, window changes of the previous target would still move the filter.
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = item;
    if (item) {
        connect(item, &QQuickItem::windowChanged, this, &NorvikOutsidePress::watch);
        watch(item->window());
    } else {
        watch(nullptr);
    }
    Q_EMIT targetChanged();
}

void NorvikOutsidePress::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Q_EMIT enabledChanged();
}

void NorvikOutsidePress::watch(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool NorvikOutsidePress::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enabled && m_target && watched == m_window
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin)) {
        const auto *pointer = static_cast<QPointerEvent *>(event);
        if (!pointer->points().isEmpty()) {
            // Only the first point is tested, in the target's own coordinates, so contains()
            // respects its position and transforms.
            const QPointF scene = pointer->points().first().scenePosition();
            const QPointF local = m_target->mapFromScene(scene);
            if (!m_target->contains(local))
                Q_EMIT pressedOutside();
        }
    }
    // The base returns false, so the press still reaches the item under it.
    return QObject::eventFilter(watched, event);
}

} // namespace norvik

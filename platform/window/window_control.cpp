#include <window/window_control.h>

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace norvik::window {

namespace {

// The item an attached object acts for: the attachee itself, or the nearest item above
// a non-visual attachee (a timer, a plain object inside an item).
QQuickItem *itemFor(QObject *object)
{
    for (QObject *o = object; o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item;
    }
    return nullptr;
}

} // namespace

WindowControlAttached::WindowControlAttached(QObject *attachee) : QObject(attachee), m_item(itemFor(attachee))
{
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &WindowControlAttached::followWindow);
    followWindow();
}

void WindowControlAttached::followWindow()
{
    QQuickWindow *next = m_item ? m_item->window() : nullptr;
    if (next == m_window)
        return;
    const bool wasMaximized = maximized();
    const bool wasMinimized = minimized();
    disconnect(m_stateConnection);
    stopManualMove();
    m_window = next;
    if (m_window) {
        m_stateConnection =
            connect(m_window, &QWindow::windowStateChanged, this, &WindowControlAttached::maximizedChanged);
    }
    Q_EMIT windowChanged();
    if (wasMaximized != maximized() || wasMinimized != minimized())
        Q_EMIT maximizedChanged();
}

QQuickWindow *WindowControlAttached::window() const
{
    return m_window;
}

bool WindowControlAttached::maximized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMaximized);
}

bool WindowControlAttached::minimized() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMinimized);
}

QSizeF WindowControlAttached::buttonSize()
{
    // The usual caption-button width of a desktop title bar, as high as our bar.
    return {46.0, 28.0};
}

bool WindowControlAttached::startSystemMove()
{
    if (!m_window)
        return false;
    if (m_window->startSystemMove())
        return true;
    // No window manager to hand the move to: follow the pointer ourselves. The first
    // pointer movement seen from here on is the origin.
    stopManualMove();
    m_movingWindow = m_window;
    m_haveOrigin = false;
    m_windowOrigin = m_window->position();
    m_window->installEventFilter(this);
    return true;
}

bool WindowControlAttached::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_movingWindow)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) {
            stopManualMove();
            break;
        }
        if (!m_haveOrigin) {
            m_haveOrigin = true;
            m_pointerOrigin = mouse->globalPosition();
            m_windowOrigin = m_movingWindow->position();
        } else {
            const QPointF delta = mouse->globalPosition() - m_pointerOrigin;
            m_movingWindow->setPosition(m_windowOrigin + delta.toPoint());
        }
        return true; // the window is being moved; the scene sees no drag
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut:
    case QEvent::Hide: stopManualMove(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowControlAttached::stopManualMove()
{
    if (m_movingWindow)
        m_movingWindow->removeEventFilter(this);
    m_movingWindow.clear();
    m_haveOrigin = false;
}

bool WindowControlAttached::minimize()
{
    if (!m_window)
        return false;
    m_window->showMinimized();
    return true;
}

bool WindowControlAttached::maximizeOrRestore()
{
    if (!m_window)
        return false;
    // Through the window's states, so the result is the same with or without a window
    // manager and can be observed at once.
    if (maximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
    return true;
}

bool WindowControlAttached::close()
{
    if (!m_window)
        return false;
    return m_window->close();
}

} // namespace norvik::window

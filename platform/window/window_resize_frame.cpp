/*
 * Turns a band along a window's edges into resize handles. edgesAt decides which edges a point is
 * on, and the hit test, the hover cursor and the press all ask it. A press goes to the window
 * system first; if that declines, m_edges is set and mouseMoveEvent sets the geometry through
 * resized until stopResize empties m_edges. followWindow ties the item to its current window and
 * ends a running resize when that changes.
 */
#include <window/window_resize_frame.h>

#include <QCursor>
#include <QMouseEvent>
#include <QQuickWindow>

namespace norvik::window {

WindowResizeFrame::WindowResizeFrame(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    connect(this, &QQuickItem::windowChanged, this, &WindowResizeFrame::followWindow);
    // The item may already be in a window, for which no windowChanged would come.
    followWindow();
}

WindowResizeFrame::~WindowResizeFrame() = default;

void WindowResizeFrame::setBorder(qreal border)
{
    if (qFuzzyCompare(border, m_border))
        return;
    m_border = border;
    Q_EMIT borderChanged();
}

bool WindowResizeFrame::active() const
{
    return m_window && m_window->isVisible()
           && !(m_window->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

Qt::Edges WindowResizeFrame::edgesAt(const QPointF &p) const
{
    const qreal w = width();
    const qreal h = height();
    if (!active() || p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
        return {};
    // Corners take a band twice as long, as a frame's corners are easier to catch.
    const qreal b = m_border;
    const qreal c = 2 * m_border;
    bool left = p.x() < b, right = p.x() >= w - b, top = p.y() < b, bottom = p.y() >= h - b;
    // With a border of 6 in a large item, the point (3, 10) is on the left band and within 12 of
    // the top, so it counts as the top left corner; (10, 10) is in neither band and gives no edge.
    if (left || right) {
        top = top || p.y() < c;
        bottom = bottom || p.y() >= h - c;
    }
    if (top || bottom) {
        left = left || p.x() < c;
        right = right || p.x() >= w - c;
    }
    Qt::Edges edges;
    edges.setFlag(Qt::LeftEdge, left);
    // In an item narrower than two bands both sides can match; left wins, as top does below, so
    // opposite edges are never combined.
    edges.setFlag(Qt::RightEdge, right && !left);
    edges.setFlag(Qt::TopEdge, top);
    edges.setFlag(Qt::BottomEdge, bottom && !top);
    return edges;
}

bool WindowResizeFrame::contains(const QPointF &point) const
{
    return edgesAt(point) != Qt::Edges();
}

QRect WindowResizeFrame::resized(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    const int minW = std::max(1, minimum.width());
    const int minH = std::max(1, minimum.height());
    QRect r = start;
    // QRect's right is left + width - 1: from left 100 and right 499 with a minimum of 300, the
    // left edge stops at 499 - 300 + 1 = 200.
    if (edges & Qt::LeftEdge)
        r.setLeft(std::min(start.left() + delta.x(), start.right() - minW + 1));
    if (edges & Qt::RightEdge)
        r.setRight(std::max(start.right() + delta.x(), start.left() + minW - 1));
    if (edges & Qt::TopEdge)
        r.setTop(std::min(start.top() + delta.y(), start.bottom() - minH + 1));
    if (edges & Qt::BottomEdge)
        r.setBottom(std::max(start.bottom() + delta.y(), start.top() + minH - 1));
    return r;
}

void WindowResizeFrame::followWindow()
{
    stopResize();
    disconnect(m_stateConnection);
    disconnect(m_visibleConnection);
    m_window = window();
    if (m_window) {
        m_stateConnection =
            connect(m_window, &QWindow::windowStateChanged, this, &WindowResizeFrame::windowStateChanged);
        m_visibleConnection = connect(m_window, &QWindow::visibleChanged, this, &WindowResizeFrame::activeChanged);
    }
    Q_EMIT activeChanged();
}

void WindowResizeFrame::windowStateChanged()
{
    stopResize();
    unsetCursor();
    Q_EMIT activeChanged();
}

void WindowResizeFrame::showCursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = (edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    } else if (horizontal) {
        setCursor(Qt::SizeHorCursor);
    } else if (vertical) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

void WindowResizeFrame::hoverEnterEvent(QHoverEvent *event)
{
    hoverMoveEvent(event);
}

void WindowResizeFrame::hoverMoveEvent(QHoverEvent *event)
{
    // During a resize driven from here the cursor keeps its shape, even where the pointer leaves
    // the band.
    if (!m_edges)
        showCursorFor(edgesAt(event->position()));
    event->accept();
}

void WindowResizeFrame::hoverLeaveEvent(QHoverEvent *)
{
    if (!m_edges)
        unsetCursor();
}

void WindowResizeFrame::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position());
    if (!edges || !m_window) {
        event->ignore();
        return;
    }
    event->accept();
    // m_edges stays empty here, so mouseMoveEvent does not resize a second time.
    if (m_window->startSystemResize(edges))
        return;
    m_edges = edges;
    m_pointerStart = event->globalPosition();
    m_geometryStart = m_window->geometry();
}

void WindowResizeFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_edges || !m_window)
        return;
    // Measured from the press, not the last move, so rounding and the minimum's clamping do not
    // add up.
    const QPoint delta = (event->globalPosition() - m_pointerStart).toPoint();
    m_window->setGeometry(resized(m_geometryStart, m_edges, delta, m_window->minimumSize()));
}

void WindowResizeFrame::mouseReleaseEvent(QMouseEvent *)
{
    stopResize();
}

void WindowResizeFrame::mouseUngrabEvent()
{
    // With the grab lost, no release may come to end the resize.
    stopResize();
}

void WindowResizeFrame::stopResize()
{
    m_edges = {};
}

} // namespace norvik::window

#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRect>
#include <qqmlregistration.h>

class QWindow;

namespace norvik::window {

// The edges and corners of a frameless window, made to resize it as a window frame
// does. Lay it over the whole window, above everything: it takes the pointer only in
// a band `border` wide along the edges (wider at the corners) and leaves the rest to
// the items below. The pointer shows the resize shape there; pressing hands the resize
// to the window system, and where there is none (no window manager, the offscreen
// platform) the window follows the pointer itself, never below its minimum size.
// Nothing reacts while the window is maximised or full screen.
class WindowResizeFrame : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal border READ border WRITE setBorder NOTIFY borderChanged FINAL)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
public:
    explicit WindowResizeFrame(QQuickItem *parent = nullptr);
    ~WindowResizeFrame() override;

    [[nodiscard]] qreal border() const { return m_border; }
    void setBorder(qreal border);
    // Whether the window may be resized from here now (shown, not maximised).
    [[nodiscard]] bool active() const;

    // The edges a point of the item is on: a combination of Qt::Edge values.
    [[nodiscard]] Qt::Edges edgesAt(const QPointF &point) const;
    [[nodiscard]] bool contains(const QPointF &point) const override;

    // The window's geometry after the pointer moved by `delta` while resizing `edges`,
    // kept at or above `minimum` (the opposite edges stay where they were).
    [[nodiscard]] static QRect resized(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum);

Q_SIGNALS:
    void borderChanged();
    void activeChanged();

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    void followWindow();
    void windowStateChanged();
    void showCursorFor(Qt::Edges edges);
    void stopResize();

    qreal m_border = 6;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_stateConnection;
    QMetaObject::Connection m_visibleConnection;
    // A resize this item drives itself: the edges, the pointer and the window at its start.
    Qt::Edges m_edges;
    QPointF m_pointerStart;
    QRect m_geometryStart;
};

} // namespace norvik::window

#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSizeF>
#include <qqmlregistration.h>

class QQuickItem;
class QWindow;

namespace norvik::window {

// Acts on the window of the item it is attached to. QML:
//   WindowControl.startSystemMove(), WindowControl.minimize(),
//   WindowControl.maximizeOrRestore(), WindowControl.close(),
//   WindowControl.maximized, WindowControl.buttonSize
// Every operation is a no-op (returning false) while the item has no window.
class WindowControlAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QQuickWindow *window READ window NOTIFY windowChanged)
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged)
    Q_PROPERTY(bool minimized READ minimized NOTIFY maximizedChanged)
    Q_PROPERTY(QSizeF buttonSize READ buttonSize CONSTANT)
public:
    explicit WindowControlAttached(QObject *attachee);

    [[nodiscard]] QQuickWindow *window() const;
    [[nodiscard]] bool maximized() const;
    [[nodiscard]] bool minimized() const;
    [[nodiscard]] static QSizeF buttonSize();

    // Hands the move to the window system; where it cannot (no window manager, the
    // offscreen platform) the window follows the pointer until the button is released.
    Q_INVOKABLE bool startSystemMove();
    Q_INVOKABLE bool minimize();
    // Maximises a window that is not maximised, restores one that is.
    Q_INVOKABLE bool maximizeOrRestore();
    Q_INVOKABLE bool close();

Q_SIGNALS:
    void windowChanged();
    void maximizedChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followWindow();
    void stopManualMove();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_stateConnection;
    // Manual move: the pointer's and the window's positions when the move began.
    QPointer<QWindow> m_movingWindow;
    bool m_haveOrigin = false;
    QPointF m_pointerOrigin;
    QPoint m_windowOrigin;
};

// Only a carrier for the attached object; not creatable.
class WindowControl : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowControl is used as an attached object only")
    QML_ATTACHED(norvik::window::WindowControlAttached)
public:
    static WindowControlAttached *qmlAttachedProperties(QObject *object) { return new WindowControlAttached(object); }
};

} // namespace norvik::window

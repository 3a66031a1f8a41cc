#pragma once

#include <QPointer>
#include <QQuickItem>
#include <qqmlintegration.h>

namespace norvik {

// Tells when the pointer goes down anywhere in the window outside `target`. Qt Quick
// has no such notice of its own: a press lands on whatever item is under it and a
// text field keeps its focus, so the window's events are watched instead.
class NorvikOutsidePress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged FINAL)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged FINAL)
public:
    explicit NorvikOutsidePress(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);
    [[nodiscard]] bool enabled() const { return m_enabled; }
    void setEnabled(bool on);

Q_SIGNALS:
    void pressedOutside();
    void targetChanged();
    void enabledChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QQuickWindow *window);

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    bool m_enabled = true;
};

} // namespace norvik

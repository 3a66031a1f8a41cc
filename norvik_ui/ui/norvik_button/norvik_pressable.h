#pragma once

#include <QQuickItem>
#include <qqmlintegration.h>

namespace norvik {

// The root of NorvikButton. A button reacts to the pointer only when somebody listens
// to its pressed() signal: `NorvikButton { text: "Ekle"; onPressed: ... }` is a
// button, the same without onPressed is a styled label that ignores clicks and hover.
// `etkin` tells which of the two it is; it follows connections made with onPressed,
// Connections or pressed.connect() alike.
class NorvikPressable : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool etkin READ etkin NOTIFY etkinChanged FINAL)
public:
    explicit NorvikPressable(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    [[nodiscard]] bool etkin() const { return m_etkin; }

Q_SIGNALS:
    // The button's action: run on a click (or Space / Enter while it has the focus).
    void pressed();
    void etkinChanged();

protected:
    void componentComplete() override;
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void check();
    bool m_etkin = false;
};

} // namespace norvik

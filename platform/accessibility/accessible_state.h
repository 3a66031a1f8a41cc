#pragma once

#include <QObject>
#include <QQmlEngine>
#include <qqmlintegration.h>

namespace norvik {

// The states a control announces that Qt Quick's `Accessible` has no property for.
// Attached in QML:
//
//   import Norvik.Accessibility
//   NorvikButton { AccessibleState.busy: request.busy }
//
//   busy   the control is waiting for work it started (a request, a download): a screen
//          reader says so instead of leaving the user to guess why nothing happens yet.
//
// A disabled control needs nothing here: every item's `enabled` is announced as is.
class AccessibleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AccessibleState is an attached property")
    QML_ATTACHED(norvik::AccessibleState)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)
public:
    explicit AccessibleState(QObject *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // The attached object of `item`, or null when none was ever attached.
    static AccessibleState *of(QObject *item);
    static AccessibleState *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void busyChanged();

private:
    bool m_busy = false;
};

} // namespace norvik

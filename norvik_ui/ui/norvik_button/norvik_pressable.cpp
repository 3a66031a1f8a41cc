#include "norvik_pressable.h"

#include <QMetaMethod>
#include <QTimer>

namespace norvik {

void NorvikPressable::componentComplete()
{
    QQuickItem::componentComplete();
    check();
}

void NorvikPressable::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&NorvikPressable::pressed))
        QMetaObject::invokeMethod(this, &NorvikPressable::check, Qt::QueuedConnection);
}

void NorvikPressable::disconnectNotify(const QMetaMethod &signal)
{
    // Told before the connection is gone: look again once it is.
    if (!signal.isValid() || signal == QMetaMethod::fromSignal(&NorvikPressable::pressed))
        QMetaObject::invokeMethod(this, &NorvikPressable::check, Qt::QueuedConnection);
}

void NorvikPressable::check()
{
    const bool connected = isSignalConnected(QMetaMethod::fromSignal(&NorvikPressable::pressed));
    if (connected == m_etkin)
        return;
    m_etkin = connected;
    Q_EMIT etkinChanged();
}

} // namespace norvik

/*
 * Keeps the process-wide connection and brightness state that QML binds to. C++ code writes it
 * through the setters, and their signals make the bindings read again.
 */
#include <services/norvik_core_state.h>

namespace norvik {

NorvikCoreState::NorvikCoreState(QObject *parent) : QObject(parent) {}

NorvikCoreState *NorvikCoreState::instance()
{
    // Process-wide, created on first use, never released.
    static NorvikCoreState *state = new NorvikCoreState;
    return state;
}

NorvikCoreState *NorvikCoreState::create(QQmlEngine *, QJSEngine *)
{
    // Without this the engine would own the singleton and delete it on teardown, leaving
    // instance() with a dangling pointer.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

void NorvikCoreState::setWsBagli(bool value)
{
    if (m_wsBagli == value)
        return;
    m_wsBagli = value;
    Q_EMIT wsBagliChanged();
}

void NorvikCoreState::setInternetBagli(bool value)
{
    if (m_internetBagli == value)
        return;
    m_internetBagli = value;
    Q_EMIT internetBagliChanged();
}

void NorvikCoreState::setParlaklik(Parlaklik value)
{
    m_parlaklik = value;
    Q_EMIT parlaklikChanged();
}

} // namespace norvik

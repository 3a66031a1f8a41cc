#include "norvik_sign_up_state.h"

#include "service_registry.h"

#include <QJSEngine>

namespace norvik {

NorvikSignUpState::NorvikSignUpState(QObject *parent) : QObject(parent)
{
    // A controller still registered belongs to a page on its way out: this page starts
    // afresh rather than taking over its form.
    registry::remove<SignUpController>();
    m_controller = registry::put(new SignUpController);
    QJSEngine::setObjectOwnership(m_controller, QJSEngine::CppOwnership);
}

NorvikSignUpState::~NorvikSignUpState()
{
    if (m_controller && registry::find<SignUpController>() == m_controller)
        registry::remove<SignUpController>();
}

} // namespace norvik

#pragma once

#include "sign_up_controller.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

namespace norvik {

// The sign-up page's state: while it lives, a SignUpController of its own is the one
// registered in the service registry. Each page made anew starts with a fresh form.
class NorvikSignUpState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(norvik::SignUpController *controller READ controller CONSTANT FINAL)
public:
    explicit NorvikSignUpState(QObject *parent = nullptr);
    ~NorvikSignUpState() override;

    [[nodiscard]] SignUpController *controller() const { return m_controller; }

private:
    QPointer<SignUpController> m_controller; // owned by the registry
};

} // namespace norvik

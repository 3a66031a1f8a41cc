#pragma once

#include <QObject>
#include <qqmlregistration.h>

namespace norvik {

// Theme modes of the kit; the shell follows the platform (SISTEM).
class TemaModuClass
{
    Q_GADGET
    QML_NAMED_ELEMENT(TemaModu)
    QML_UNCREATABLE("an enumeration")
public:
    enum Value { SISTEM, ACIK, KOYU };
    Q_ENUM(Value)
};
using TemaModu = TemaModuClass::Value;

} // namespace norvik

#pragma once

#include <QObject>
#include <qqmlregistration.h>

namespace norvik {

// Theme modes of the kit; the shell follows the platform (SISTEM).
namespace TemaModuNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(TemaModu)
enum Value { SISTEM, ACIK, KOYU };
Q_ENUM_NS(Value)
} // namespace TemaModuNs
using TemaModu = TemaModuNs::Value;

} // namespace norvik

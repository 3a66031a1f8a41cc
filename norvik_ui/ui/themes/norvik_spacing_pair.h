#pragma once

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// A horizontal and a vertical length of the base theme: the visual density (in steps)
// and the outlined button's padding.
class NorvikSpacingPair
{
    Q_GADGET
    QML_VALUE_TYPE(norvikSpacingPair)
    Q_PROPERTY(double horizontal MEMBER horizontal FINAL)
    Q_PROPERTY(double vertical MEMBER vertical FINAL)
public:
    double horizontal = 0;
    double vertical = 0;

    bool operator==(const NorvikSpacingPair &) const = default;
};

} // namespace norvik

#pragma once

#include "theme_values.h"

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's popup-menu look; the text colour reads undefined in QML when the
// theme leaves it to the menu.
class NorvikPopupMenuStyle
{
    Q_GADGET
    QML_VALUE_TYPE(norvikPopupMenuStyle)
    Q_PROPERTY(double radius MEMBER radius FINAL)
    Q_PROPERTY(double fontSize MEMBER fontSize FINAL)
    Q_PROPERTY(QVariant textColor READ qmlTextColor FINAL)
public:
    double radius = 5;
    double fontSize = 14;
    std::optional<QColor> textColor;

    bool operator==(const NorvikPopupMenuStyle &) const = default;

private:
    QVariant qmlTextColor() const { return theme::toVariant(textColor); }
};

} // namespace norvik

#pragma once

#include <ui/themes/theme_values.h>

#include <QColor>
#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's popup-menu look; hasTextColor says whether the theme sets the text
// colour or leaves it to the menu (see NorvikInputDecorationTheme for why not a variant).
class NorvikPopupMenuStyle
{
    Q_GADGET
    QML_VALUE_TYPE(norvikPopupMenuStyle)
    Q_PROPERTY(double radius MEMBER radius FINAL)
    Q_PROPERTY(double fontSize MEMBER fontSize FINAL)
    Q_PROPERTY(bool hasTextColor READ hasTextColor FINAL)
    Q_PROPERTY(QColor textColor READ qmlTextColor FINAL)
public:
    double radius = 5;
    double fontSize = 14;
    std::optional<QColor> textColor;

    bool operator==(const NorvikPopupMenuStyle &) const = default;

private:
    bool hasTextColor() const { return textColor.has_value(); }
    QColor qmlTextColor() const { return textColor.value_or(QColor()); }
};

} // namespace norvik

/*
 * Holds one theme's base settings as a plain copyable value: colours, sizes, spacing and the
 * nested styles of several controls. C++ works on the public fields directly, and QML reaches the
 * same fields through properties. The text-button style is the exception: it is optional in C++,
 * while QML gets it through a getter that puts a default style in place of an absent one.
 */
#pragma once

#include <ui/themes/norvik_input_decoration_theme.h>
#include <ui/themes/norvik_list_tile_style.h>
#include <ui/themes/norvik_popup_menu_style.h>
#include <ui/themes/norvik_slider_style.h>
#include <ui/themes/norvik_spacing_pair.h>
#include <ui/themes/norvik_text_button_style.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

#include <optional>

namespace norvik {

// The base settings of a theme: the look of the controls the kit uses. The defaults are
// what both built-in themes share; the themes set their own colours (see
// norvik_theme_palettes.cpp). A theme may come without a text-button style, and then
// buttons have no style to derive from (QML reads the default style).
class NorvikBaseTheme
{
    // A gadget has no signals, so changing a field notifies nobody; a QML binding sees the change
    // only when the property holding the whole value notifies.
    Q_GADGET
    QML_VALUE_TYPE(norvikBaseTheme)
    Q_PROPERTY(QString brightness MEMBER brightness FINAL)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor FINAL)
    Q_PROPERTY(QColor scaffoldBackgroundColor MEMBER scaffoldBackgroundColor FINAL)
    Q_PROPERTY(QColor splashColor MEMBER splashColor FINAL)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor FINAL)
    Q_PROPERTY(QColor cardColor MEMBER cardColor FINAL)
    Q_PROPERTY(QColor shadowColor MEMBER shadowColor FINAL)
    Q_PROPERTY(QColor bottomSheetBackgroundColor MEMBER bottomSheetBackgroundColor FINAL)
    Q_PROPERTY(QColor textColor MEMBER textColor FINAL)
    Q_PROPERTY(double textSizeLarge MEMBER textSizeLarge FINAL)
    Q_PROPERTY(double textSizeMedium MEMBER textSizeMedium FINAL)
    Q_PROPERTY(double textSizeSmall MEMBER textSizeSmall FINAL)
    Q_PROPERTY(double iconSize MEMBER iconSize FINAL)
    Q_PROPERTY(double iconButtonIconSize MEMBER iconButtonIconSize FINAL)
    Q_PROPERTY(double menuButtonIconSize MEMBER menuButtonIconSize FINAL)
    Q_PROPERTY(double dividerSpace MEMBER dividerSpace FINAL)
    Q_PROPERTY(double dividerThickness MEMBER dividerThickness FINAL)
    Q_PROPERTY(norvik::NorvikSpacingPair visualDensity MEMBER visualDensity FINAL)
    Q_PROPERTY(norvik::NorvikSpacingPair outlinedButtonPadding MEMBER outlinedButtonPadding FINAL)
    Q_PROPERTY(norvik::NorvikTextButtonStyle textButton READ qmlTextButton FINAL)
    Q_PROPERTY(norvik::NorvikSliderStyle slider MEMBER slider FINAL)
    Q_PROPERTY(norvik::NorvikListTileStyle listTile MEMBER listTile FINAL)
    Q_PROPERTY(norvik::NorvikPopupMenuStyle popupMenu MEMBER popupMenu FINAL)
    Q_PROPERTY(norvik::NorvikInputDecorationTheme inputDecoration MEMBER inputDecoration FINAL)
public:
    QString brightness = QStringLiteral("light");
    // This colour and those below start as invalid QColors, which isValid() tells apart from a
    // colour set on purpose with zero alpha.
    QColor primaryColor;
    QColor scaffoldBackgroundColor;
    QColor splashColor;
    QColor dividerColor;
    QColor cardColor;
    QColor shadowColor;
    QColor bottomSheetBackgroundColor;
    QColor textColor;
    double textSizeLarge = 14;
    double textSizeMedium = 12;
    double textSizeSmall = 10;
    double iconSize = 12;
    double iconButtonIconSize = 12;
    double menuButtonIconSize = 24;
    double dividerSpace = 1;
    double dividerThickness = 1;
    // "The platform's default density": compact on desktop platforms.
    NorvikSpacingPair visualDensity{-2, -2};
    NorvikSpacingPair outlinedButtonPadding{3, 0};
    // Present by default, so a theme without a text-button style has to reset this to nullopt
    // itself.
    std::optional<NorvikTextButtonStyle> textButton = NorvikTextButtonStyle{};
    NorvikSliderStyle slider;
    NorvikListTileStyle listTile;
    NorvikPopupMenuStyle popupMenu;
    NorvikInputDecorationTheme inputDecoration;

    // Compares field by field, so a new field joins in without an edit here, but its type needs an
    // operator== too. An absent textButton differs from a default one, though QML reads both
    // alike.
    bool operator==(const NorvikBaseTheme &) const = default;

private:
    // Returns a copy, and the property has no WRITE, so QML cannot replace the style through it.
    NorvikTextButtonStyle qmlTextButton() const { return textButton.value_or(NorvikTextButtonStyle{}); }
};

} // namespace norvik

/*
 * Builds the light look as one NorvikThemeData value. Five extension values are filled first, then
 * the base settings, and both are joined just before the return. The base starts from
 * sharedBase(), and the keys written after it replace what it held under the same names, so that
 * assignment has to come first.
 */
#include "norvik_light_theme.h"

namespace norvik {

NorvikThemeData NorvikLightTheme()
{
    // fromRgba keeps the top byte as alpha, which the plain QColor(QRgb) constructor ignores. So
    // 0x64000000 becomes black at 100/255, about 39 percent, and not solid black.
    const auto argb = [](quint32 v) { return QColor::fromRgba(v); };

    ZunoTheme zuno;
    zuno.backgroundColor = argb(0xFFEEEEEE);
    zuno.cardColor = argb(0xFFFFFFFF);
    zuno.textColor = argb(0xFF000000);
    zuno.mutedColor = argb(0x64000000);
    zuno.faintColor = argb(0x4B000000);
    zuno.softColor = argb(0x64000000);
    zuno.successColor = argb(0xFF4CAF50);
    zuno.errorColor = argb(0xFFF44336);
    zuno.primaryColor = argb(0xFF42A5F5);
    zuno.shadowColor = argb(0x96000000);
    zuno.secondaryColor = argb(0xFF2196F3);
    // A list that is present but empty: the theme states that there are no shadows, which differs
    // from leaving the field absent.
    zuno.textShadows = QList<theme::TextShadow>{};

    TableTheme table;
    table.color1 = argb(0xFF2196F3);
    table.color2 = argb(0xFF2962FF);
    table.color3 = argb(0xDD000000);
    table.color4 = argb(0xFFD32F2F);
    table.color5 = argb(0xFF388E3C);
    table.color6 = argb(0x4664FFDA);
    table.color7 = argb(0x46FFEB3B);
    table.color8 = argb(0xFF2196F3);

    NorvikButtonTheme button;
    button.textColor = argb(0xFF000000);
    button.outlineColor = argb(0x00000000);
    button.radius = 15;
    button.textAlign = theme::TextAlign::Center;
    button.textShadows = QList<theme::TextShadow>{};

    NorvikCardTheme card;
    card.backgroundColor = argb(0xFFFFFFFF);
    card.borderColor = argb(0x73000000);
    card.shadowColor = argb(0xFF000000);
    card.radius = 5;
    card.borderRadius = theme::CornerRadii::circular(5);
    card.shadows = QList<theme::BoxShadow>{
        {argb(0xFF000000), 0, 0, 5, -1, theme::BlurStyle::Outer},
    };

    // borderWidth is left unset here, so it reads undefined in QML.
    NorvikOvalResimTheme oval;
    oval.borderColor = argb(0xFF2196F3);
    oval.radius = 48;

    NorvikThemeData t;
    t.dark = false;
    t.base = NorvikThemeData::sharedBase();
    t.base["brightness"] = QStringLiteral("light");
    t.base["primaryColor"] = argb(0xFF42A5F5);
    t.base["scaffoldBackgroundColor"] = argb(0xFFEEEEEE);
    t.base["splashColor"] = argb(0x26000000); // black at opacity 0.15
    t.base["dividerColor"] = argb(0x1F000000); // the toolkit's light default
    t.base["cardColor"] = argb(0xFFFFFFFF);
    t.base["shadowColor"] = argb(0x1E000000);
    t.base["bottomSheetBackgroundColor"] = argb(0xE6FFFFFF);
    t.base["textColor"] = argb(0xFF000000);
    // The nested map is assigned whole, so an entry that sharedBase() may hold under this key is
    // replaced, not merged.
    t.base["popupMenu"] = QVariantMap{{"radius", 5}, {"fontSize", 14}};
    t.base["inputDecoration"] = QVariantMap{
        {"labelSize", 12},
        {"floatingLabelBehavior", "never"},
        {"floatingLabelAlignment", "start"},
        {"isDense", true},
        {"contentPadding", 10},
        {"isCollapsed", false},
        {"filled", false},
        {"fillColor", argb(0xFFFFFFFF)},
        {"borderColor", argb(0xFF000000)},
        {"borderWidth", 1},
        {"borderRadius", 5},
        {"gapPadding", 4},
        {"alignLabelWithHint", false},
    };
    // fromValue stores each value under its exact type, which is how the theme's lookups find it.
    // The list holds one value of each type.
    t.extensions = {QVariant::fromValue(zuno), QVariant::fromValue(table), QVariant::fromValue(button),
                    QVariant::fromValue(card), QVariant::fromValue(oval)};
    return t;
}

} // namespace norvik

/*
 * Builds the complete dark theme afresh on each call. The extension themes are first filled as
 * local values, then the base settings are taken from the shared set and overridden key by key,
 * and last the extensions are copied in as QVariants.
 */
#include "norvik_dark_theme.h"

namespace norvik {

NorvikThemeData NorvikDarkTheme()
{
    // Values are 0xAARRGGBB, and fromRgba keeps the alpha that QColor's own QRgb constructor would
    // ignore. 0x46009688 gives alpha 70 of 255 over red 0, green 150, blue 136.
    const auto argb = [](quint32 v) { return QColor::fromRgba(v); };

    ZunoTheme zuno;
    zuno.backgroundColor = argb(0xFF000000);
    zuno.cardColor = argb(0x46009688);
    zuno.textColor = argb(0xFFFFFFFF);
    zuno.mutedColor = argb(0x64FFFFFF);
    zuno.faintColor = argb(0x4BFFFFFF);
    zuno.softColor = argb(0x64FFFFFF);
    zuno.successColor = argb(0xFFAED581);
    zuno.errorColor = argb(0xFFE57373);
    zuno.primaryColor = argb(0xFF42A5F5);
    zuno.shadowColor = argb(0x96FFFFFF);
    zuno.secondaryColor = argb(0xFF004D40);
    zuno.textShadows = QList<theme::TextShadow>{};

    TableTheme table;
    table.color1 = argb(0xFFFFFFFF);
    table.color2 = argb(0xFF2979FF);
    table.color3 = argb(0xFF4CAF50);
    table.color4 = argb(0xFFFF1744);
    table.color5 = argb(0xFFC5E1A5);
    table.color6 = argb(0x4664FFDA);
    table.color7 = argb(0xFFFFEE58);
    table.color8 = argb(0xFF448AFF);

    // Fields not set here, such as fontSize and padding, stay absent, and QML reads them as
    // undefined.
    NorvikButtonTheme button;
    button.textColor = argb(0xFFFFFFFF);
    // A present colour with zero alpha, which is not the same as an absent outlineColor.
    button.outlineColor = argb(0x00000000);
    button.radius = 15;
    button.textAlign = theme::TextAlign::Center;
    button.textShadows = QList<theme::TextShadow>{};

    NorvikCardTheme card;
    card.backgroundColor = argb(0x46009688);
    card.borderColor = argb(0xFF009688);
    card.shadowColor = argb(0x96FFFFFF);
    // radius and borderRadius are separate fields, so changing one leaves the other at 5.
    card.radius = 5;
    card.borderRadius = theme::CornerRadii::circular(5);
    card.shadows = QList<theme::BoxShadow>{
        {argb(0x96FFFFFF), 0, 0, 5, -1, theme::BlurStyle::Outer},
    };

    NorvikOvalResimTheme oval;
    oval.borderColor = argb(0xFF2196F3);
    oval.radius = 48;

    NorvikThemeData t;
    t.dark = true;
    // Has to come before the overrides below, since assigning the shared set later would wipe them
    // out.
    t.base = NorvikThemeData::sharedBase();
    t.base["brightness"] = QStringLiteral("dark");
    t.base["primaryColor"] = argb(0xFFFFEE58);
    t.base["scaffoldBackgroundColor"] = argb(0xFF000000);
    t.base["splashColor"] = argb(0x32FFFFFF);
    t.base["dividerColor"] = argb(0x32FFFFFF);
    t.base["cardColor"] = argb(0x46009688);
    t.base["shadowColor"] = argb(0x1EFFFFFF);
    t.base["bottomSheetBackgroundColor"] = argb(0xE6000000);
    t.base["textColor"] = argb(0xFFFFFFFF);
    // Replaces the whole popupMenu entry; nothing is merged from a shared one, so every key wanted
    // must be listed. The same holds for inputDecoration.
    t.base["popupMenu"] = QVariantMap{{"radius", 5}, {"fontSize", 14}, {"textColor", argb(0xFFFFFFFF)}};
    t.base["inputDecoration"] = QVariantMap{
        {"labelSize", 12},
        {"labelColor", argb(0xFFFFFFFF)},
        {"floatingLabelBehavior", "never"},
        {"floatingLabelAlignment", "start"},
        {"isDense", true},
        {"contentPadding", 10},
        {"isCollapsed", false},
        {"filled", false},
        {"borderColor", argb(0xFF000000)},
        {"borderWidth", 1},
        {"borderRadius", 5},
        {"gapPadding", 4},
        {"alignLabelWithHint", false},
    };
    // fromValue copies, so the local themes must be complete by now; later changes to them would
    // not reach the result.
    t.extensions = {QVariant::fromValue(zuno), QVariant::fromValue(table), QVariant::fromValue(button),
                    QVariant::fromValue(card), QVariant::fromValue(oval)};
    return t;
}

} // namespace norvik

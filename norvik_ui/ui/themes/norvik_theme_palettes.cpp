// The light and the dark theme: one builder over two tables of colours, so the two
// themes differ only where their tables do.
#include <ui/themes/norvik_palette.h>
#include <ui/themes/norvik_theme_data.h>

namespace norvik {

namespace {

// Every colour in which the two themes differ, as 0xAARRGGBB; the builder holds the
// ones they share.
struct ThemeColours
{
    // Selects no colours by itself; build() copies it to the theme and derives the brightness name
    // from it.
    bool dark = false;

    // These have no default: a colour left out of a table would silently become 0, fully
    // transparent black. There is no table6, because build() sets that colour for both themes.
    quint32 background, card, text, muted, faint, soft, success, error, shadow, secondary;
    quint32 table1, table2, table3, table4, table5, table7, table8;
    quint32 buttonText;
    quint32 cardBackground, cardBorder, cardShadow;

    quint32 basePrimary, baseScaffold, baseSplash, baseDivider, baseCard, baseShadow, baseBottomSheet, baseText;
    // Optional, because the themes differ in whether they set these at all. A 0 could not mean
    // "not set", since 0x00000000 is itself a valid colour.
    std::optional<quint32> popupMenuText;
    std::optional<quint32> inputLabel;
    std::optional<quint32> inputFill;
};

// Designated initialisers must follow the order of the struct's fields, so a new field takes the
// same place in the struct and in both tables.
constexpr ThemeColours kLight{
    .dark = false,
    .background = palette::grey200,
    .card = 0xFFFFFFFF,
    .text = 0xFF000000,
    .muted = 0x64000000,
    .faint = 0x4B000000,
    .soft = 0x64000000,
    .success = palette::green500,
    .error = palette::red500,
    .shadow = 0x96000000,
    .secondary = palette::blue500,
    .table1 = palette::blue500,
    .table2 = 0xFF2962FF,
    .table3 = palette::black87,
    .table4 = 0xFFD32F2F,
    .table5 = 0xFF388E3C,
    .table7 = 0x46FFEB3B,
    .table8 = palette::blue500,
    .buttonText = 0xFF000000,
    .cardBackground = 0xFFFFFFFF,
    .cardBorder = 0x73000000,
    .cardShadow = 0xFF000000,
    .basePrimary = 0xFF42A5F5,
    .baseScaffold = palette::grey200,
    .baseSplash = 0x26000000,  // black at opacity 0.15
    .baseDivider = 0x1F000000, // the toolkit's light default
    .baseCard = 0xFFFFFFFF,
    .baseShadow = 0x1E000000,
    .baseBottomSheet = 0xE6FFFFFF,
    .baseText = 0xFF000000,
    .popupMenuText = std::nullopt,
    .inputLabel = std::nullopt,
    .inputFill = 0xFFFFFFFF,
};

// Sets the popup text and input label colours but no input fill, the reverse of the light table.
// Translucent colours here are mostly white where the light ones are black: muted is 0x64FFFFFF
// against 0x64000000, the same alpha of 100/255.
constexpr ThemeColours kDark{
    .dark = true,
    .background = 0xFF000000,
    .card = 0x46009688,
    .text = 0xFFFFFFFF,
    .muted = 0x64FFFFFF,
    .faint = 0x4BFFFFFF,
    .soft = 0x64FFFFFF,
    .success = 0xFFAED581,
    .error = 0xFFE57373,
    .shadow = 0x96FFFFFF,
    .secondary = 0xFF004D40,
    .table1 = 0xFFFFFFFF,
    .table2 = 0xFF2979FF,
    .table3 = palette::green500,
    .table4 = 0xFFFF1744,
    .table5 = 0xFFC5E1A5,
    .table7 = 0xFFFFEE58,
    .table8 = palette::blueAccent200,
    .buttonText = 0xFFFFFFFF,
    .cardBackground = 0x46009688,
    .cardBorder = 0xFF009688,
    .cardShadow = 0x96FFFFFF,
    .basePrimary = 0xFFFFEE58,
    .baseScaffold = 0xFF000000,
    .baseSplash = 0x32FFFFFF,
    .baseDivider = 0x32FFFFFF,
    .baseCard = 0x46009688,
    .baseShadow = 0x1EFFFFFF,
    .baseBottomSheet = 0xE6000000,
    .baseText = 0xFFFFFFFF,
    .popupMenuText = 0xFFFFFFFF,
    .inputLabel = 0xFFFFFFFF,
    .inputFill = std::nullopt,
};

// Keeps the alpha byte, which many table entries rely on: 0x46009688 stays at 70/255, about 27
// percent.
QColor argb(quint32 v)
{
    return QColor::fromRgba(v);
}

// Turns one colour table into a full theme. Sizes, alignment and the colours written as literals
// here are common to both themes; to make one of them differ, move it into ThemeColours and give
// it a value in both tables.
NorvikThemeData build(const ThemeColours &c)
{
    ZunoTheme zuno;
    zuno.backgroundColor = argb(c.background);
    zuno.cardColor = argb(c.card);
    zuno.textColor = argb(c.text);
    zuno.mutedColor = argb(c.muted);
    zuno.faintColor = argb(c.faint);
    zuno.softColor = argb(c.soft);
    zuno.successColor = argb(c.success);
    zuno.errorColor = argb(c.error);
    // Shared, unlike the base primary colour: the two are equal in the light theme, but in the
    // dark one the base uses 0xFFFFEE58.
    zuno.primaryColor = argb(0xFF42A5F5);
    zuno.shadowColor = argb(c.shadow);
    zuno.secondaryColor = argb(c.secondary);
    zuno.textShadows = QList<theme::TextShadow>{};

    TableTheme table;
    table.color1 = argb(c.table1);
    table.color2 = argb(c.table2);
    table.color3 = argb(c.table3);
    table.color4 = argb(c.table4);
    table.color5 = argb(c.table5);
    table.color6 = argb(0x4664FFDA);
    table.color7 = argb(c.table7);
    table.color8 = argb(c.table8);

    NorvikButtonTheme button;
    button.textColor = argb(c.buttonText);
    // Alpha 0 makes the outline invisible, yet the field counts as set, so a reader does not see
    // it as absent.
    button.outlineColor = argb(0x00000000);
    button.radius = 15;
    button.textAlign = theme::TextAlign::Center;
    button.textShadows = QList<theme::TextShadow>{};

    NorvikCardTheme card;
    card.backgroundColor = argb(c.cardBackground);
    card.borderColor = argb(c.cardBorder);
    card.shadowColor = argb(c.cardShadow);
    // The corner size is given twice, as a number and as corner radii; change both together to
    // keep them in step.
    card.radius = 5;
    card.borderRadius = theme::CornerRadii::circular(5);
    // Uses the same table entry as shadowColor above, so one edit to cardShadow changes both.
    card.shadows = QList<theme::BoxShadow>{
        {argb(c.cardShadow), 0, 0, 5, -1, theme::BlurStyle::Outer},
    };

    // The picture is 2 x 48 = 96 wide. The ring width is not set and stays absent.
    NorvikOvalResimTheme oval;
    oval.borderColor = argb(palette::blue500);
    oval.radius = 48;

    NorvikThemeData t;
    t.dark = c.dark;
    // Derived from the same flag as t.dark, so the base's name and the theme's brightness() agree.
    t.base.brightness = c.dark ? QStringLiteral("dark") : QStringLiteral("light");
    t.base.primaryColor = argb(c.basePrimary);
    t.base.scaffoldBackgroundColor = argb(c.baseScaffold);
    t.base.splashColor = argb(c.baseSplash);
    t.base.dividerColor = argb(c.baseDivider);
    t.base.cardColor = argb(c.baseCard);
    t.base.shadowColor = argb(c.baseShadow);
    t.base.bottomSheetBackgroundColor = argb(c.baseBottomSheet);
    t.base.textColor = argb(c.baseText);
    // Only a colour the table sets is written. For the light theme this step is skipped and the
    // menu's text colour stays as the base theme's default left it.
    if (c.popupMenuText)
        t.base.popupMenu.textColor = argb(*c.popupMenuText);
    if (c.inputLabel)
        t.base.inputDecoration.labelColor = argb(*c.inputLabel);
    // Runs for the light table only: its 0xFFFFFFFF is stored as the fill, while the dark theme
    // leaves the fill unset here.
    if (c.inputFill)
        t.base.inputDecoration.fillColor = argb(*c.inputFill);
    // One value of each extension type, each wrapped under its own type so that extension<T>() and
    // the QML readers can find it.
    t.extensions = {QVariant::fromValue(zuno), QVariant::fromValue(table), QVariant::fromValue(button),
                    QVariant::fromValue(card), QVariant::fromValue(oval)};
    return t;
}

} // namespace

// Builds anew on each call, so a caller may change the result without affecting other callers.
NorvikThemeData NorvikLightTheme()
{
    return build(kLight);
}

// Takes the same path as the light theme, so a change in build() reaches both.
NorvikThemeData NorvikDarkTheme()
{
    return build(kDark);
}

} // namespace norvik

#pragma once

// How the kit's widgets turn their own theme value and the ambient theme into the
// values they draw with. Kept in C++ so that every fallback is one function, tested
// once, and a widget costs one call instead of a binding per field.

#include <ui/themes/norvik_theme_data.h>

namespace norvik::theme {

struct ResolvedButton
{
    // The label.
    QColor textColor;
    QColor outlineColor;
    double outlineWidth = 0.8;
    double fontSize = 16;
    int fontWeight = 600;
    QList<TextShadow> textShadows;
    std::optional<TextAlign> textAlign;
    Insets labelPadding;
    // The button.
    bool styled = false; // the ambient theme has a text-button style to derive from
    QColor backgroundColor = Qt::transparent;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    CornerRadii radii;
    double elevation = 0;
    QColor shadowColor = Qt::transparent;
    Insets padding;
    double minimumWidth = 0;
    double minimumHeight = 0;
    QColor overlayColor = Qt::transparent; // hover and press highlight tone
};

struct ResolvedCard
{
    QColor backgroundColor;
    std::optional<Border> border;
    CornerRadii radii;
    QColor shadowColor;
    double shadowBlur = 5;
    double spacing = 3;
    Insets padding;
    Insets margin;
    BoxConstraints constraints;
    MainAxisAlignment mainAxisAlignment = MainAxisAlignment::Start;
    CrossAxisAlignment crossAxisAlignment = CrossAxisAlignment::Start;
};

struct ResolvedOvalResim
{
    double radius = 48;
    double ringWidth = 10;
    QColor ringColor = Qt::transparent;
};

[[nodiscard]] ResolvedButton resolveButton(const std::optional<NorvikButtonTheme> &b, const NorvikThemeData &ambient);
[[nodiscard]] ResolvedCard resolveCard(const std::optional<NorvikCardTheme> &c, const NorvikThemeData &ambient);
[[nodiscard]] ResolvedOvalResim resolveOvalResim(const std::optional<NorvikOvalResimTheme> &o,
                                                 const NorvikThemeData &ambient);

QVariantMap toMap(const ResolvedButton &r);
QVariantMap toMap(const ResolvedCard &r);
QVariantMap toMap(const ResolvedOvalResim &r);

} // namespace norvik::theme

/*
 * Blends card themes, overlays one on another and builds one from a map. Blending and map parsing
 * fill an empty theme field by field, while copyWith starts from a full copy and overwrites only
 * what the changes hold. The QML form of copyWith joins the two paths: it parses the map first and
 * then overlays the result.
 */
#include <ui/themes/norvik_card_theme.h>

namespace norvik {

using namespace theme;

NorvikCardTheme NorvikCardTheme::lerp(const std::optional<NorvikCardTheme> &other, double t) const
{
    if (!other)
        return *this;
    // Starts with every field absent, so a field without a line below would be lost from the
    // blend.
    NorvikCardTheme r;
    r.backgroundColor = lerpColor(backgroundColor, other->backgroundColor, t);
    r.borderColor = lerpColor(borderColor, other->borderColor, t);
    r.border = lerpBorder(border, other->border, t);
    r.shadowColor = lerpColor(shadowColor, other->shadowColor, t);
    r.radius = lerpNumber(radius, other->radius, t);
    r.spacing = lerpNumber(spacing, other->spacing, t);
    r.shadowBlur = lerpNumber(shadowBlur, other->shadowBlur, t);
    r.constraints = lerpConstraints(constraints, other->constraints, t);
    r.borderRadius = lerpRadii(borderRadius, other->borderRadius, t);
    r.padding = lerpInsets(padding, other->padding, t);
    r.margin = lerpInsets(margin, other->margin, t);
    // These three test presence, not content: an empty shadow list counts as a value. If the
    // receiver has an empty list and the other theme one shadow, the result has no shadows even at
    // t = 1.
    r.shadows = shadows ? shadows : other->shadows;
    r.mainAxisAlignment = mainAxisAlignment ? mainAxisAlignment : other->mainAxisAlignment;
    r.crossAxisAlignment = crossAxisAlignment ? crossAxisAlignment : other->crossAxisAlignment;
    return r;
}

NorvikCardTheme NorvikCardTheme::copyWith(const NorvikCardTheme &c) const
{
    NorvikCardTheme r = *this;
    // Generic because the fields are optionals of different types. Only presence counts, so 0 or
    // an empty list does replace: radius 5 and spacing 8 changed with radius 0 give radius 0 and
    // spacing 8. An absent change cannot clear a field.
    const auto take = [](auto &field, const auto &change) {
        if (change)
            field = change;
    };
    take(r.backgroundColor, c.backgroundColor);
    take(r.borderColor, c.borderColor);
    take(r.border, c.border);
    take(r.shadowColor, c.shadowColor);
    take(r.radius, c.radius);
    take(r.spacing, c.spacing);
    take(r.shadowBlur, c.shadowBlur);
    take(r.constraints, c.constraints);
    take(r.borderRadius, c.borderRadius);
    take(r.padding, c.padding);
    take(r.margin, c.margin);
    take(r.shadows, c.shadows);
    take(r.mainAxisAlignment, c.mainAxisAlignment);
    take(r.crossAxisAlignment, c.crossAxisAlignment);
    return r;
}

QVariant NorvikCardTheme::copyWith(const QVariantMap &changes) const
{
    // fromMap returns a typed theme, which selects the other overload, so this does not call
    // itself.
    return QVariant::fromValue(copyWith(fromMap(changes)));
}

NorvikCardTheme NorvikCardTheme::fromMap(const QVariantMap &m)
{
    // A key has to be both listed here and read below under the same spelling.
    warnUnknownKeys(m,
                    {"backgroundColor", "borderColor", "border", "shadowColor", "radius", "spacing", "shadowBlur",
                     "constraints", "borderRadius", "padding", "margin", "shadows", "mainAxisAlignment",
                     "crossAxisAlignment"},
                    "NorvikCardTheme");
    NorvikCardTheme c;
    c.backgroundColor = parseColor(m.value("backgroundColor"));
    c.borderColor = parseColor(m.value("borderColor"));
    c.border = parseBorder(m.value("border"));
    c.shadowColor = parseColor(m.value("shadowColor"));
    c.radius = parseNumber(m.value("radius"));
    c.spacing = parseNumber(m.value("spacing"));
    c.shadowBlur = parseNumber(m.value("shadowBlur"));
    c.constraints = parseConstraints(m.value("constraints"));
    c.borderRadius = parseRadii(m.value("borderRadius"));
    c.padding = parseInsets(m.value("padding"));
    c.margin = parseInsets(m.value("margin"));
    c.shadows = parseBoxShadows(m.value("shadows"));
    c.mainAxisAlignment = parseMainAxis(m.value("mainAxisAlignment"));
    c.crossAxisAlignment = parseCrossAxis(m.value("crossAxisAlignment"));
    return c;
}

} // namespace norvik

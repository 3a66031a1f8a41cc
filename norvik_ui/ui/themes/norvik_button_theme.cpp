/*
 * Blends two button themes and builds one from a map of named values. Both functions start from an
 * empty theme and fill it field by field with the shared theme helpers, so a field left out of
 * either one comes back absent. A new field therefore needs a line in both, and its name in the
 * key list.
 */
#include <ui/themes/norvik_button_theme.h>

namespace norvik {

using namespace theme;

NorvikButtonTheme NorvikButtonTheme::lerp(const std::optional<NorvikButtonTheme> &other, double t) const
{
    // Without a target the receiver comes back unchanged at every t, even at 1.
    if (!other)
        return *this;
    NorvikButtonTheme r;
    r.textColor = lerpColor(textColor, other->textColor, t);
    r.outlineColor = lerpColor(outlineColor, other->outlineColor, t);
    r.backgroundColor = lerpColor(backgroundColor, other->backgroundColor, t);
    r.borderColor = lerpColor(borderColor, other->borderColor, t);
    r.outlineWidth = lerpNumber(outlineWidth, other->outlineWidth, t);
    r.fontSize = lerpNumber(fontSize, other->fontSize, t);
    r.radius = lerpNumber(radius, other->radius, t);
    r.elevation = lerpNumber(elevation, other->elevation, t);
    r.textShadows = lerpTextShadows(textShadows, other->textShadows, t);
    r.borderRadius = lerpRadii(borderRadius, other->borderRadius, t);
    r.padding = lerpInsets(padding, other->padding, t);
    // An absent textAlign stays absent here even when the other theme has one.
    r.textAlign = textAlign;
    r.fontWeight = lerpFontWeight(fontWeight, other->fontWeight, t);
    return r;
}

NorvikButtonTheme NorvikButtonTheme::fromMap(const QVariantMap &m)
{
    // Each name here has to match the spelling used in the reads below.
    warnUnknownKeys(m,
                    {"textColor", "outlineColor", "backgroundColor", "borderColor", "outlineWidth", "fontSize",
                     "radius", "elevation", "textShadows", "borderRadius", "padding", "textAlign", "fontWeight"},
                    "NorvikButtonTheme");
    NorvikButtonTheme b;
    // A missing key gives value() an invalid QVariant, so the parsers also run for keys the map
    // does not hold.
    b.textColor = parseColor(m.value("textColor"));
    b.outlineColor = parseColor(m.value("outlineColor"));
    b.backgroundColor = parseColor(m.value("backgroundColor"));
    b.borderColor = parseColor(m.value("borderColor"));
    b.outlineWidth = parseNumber(m.value("outlineWidth"));
    b.fontSize = parseNumber(m.value("fontSize"));
    b.radius = parseNumber(m.value("radius"));
    b.elevation = parseNumber(m.value("elevation"));
    b.textShadows = parseTextShadows(m.value("textShadows"));
    b.borderRadius = parseRadii(m.value("borderRadius"));
    b.padding = parseInsets(m.value("padding"));
    b.textAlign = parseTextAlign(m.value("textAlign"));
    b.fontWeight = parseFontWeight(m.value("fontWeight"));
    return b;
}

} // namespace norvik

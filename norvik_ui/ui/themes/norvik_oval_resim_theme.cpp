/*
 * Blends two oval picture themes and reads one from a map, leaving the handling of single values
 * to the shared theme helpers.
 */
#include <ui/themes/norvik_oval_resim_theme.h>

namespace norvik {

using namespace theme;

NorvikOvalResimTheme NorvikOvalResimTheme::lerp(const std::optional<NorvikOvalResimTheme> &other, double t) const
{
    // With nothing to blend towards, the theme is returned unchanged whatever t is.
    if (!other)
        return *this;
    NorvikOvalResimTheme r;
    r.borderColor = lerpColor(borderColor, other->borderColor, t);
    r.radius = lerpNumber(radius, other->radius, t);
    r.borderWidth = lerpNumber(borderWidth, other->borderWidth, t);
    return r;
}

NorvikOvalResimTheme NorvikOvalResimTheme::fromMap(const QVariantMap &m)
{
    warnUnknownKeys(m, {"borderColor", "radius", "borderWidth"}, "NorvikOvalResimTheme");
    NorvikOvalResimTheme o;
    o.borderColor = parseColor(m.value("borderColor"));
    o.radius = parseNumber(m.value("radius"));
    o.borderWidth = parseNumber(m.value("borderWidth"));
    // Tests presence, not size: a radius of 0 gives no warning. The theme is returned either way.
    if (!o.radius)
        qCWarning(lcNorvikTheme) << "NorvikOvalResimTheme without a radius";
    return o;
}

} // namespace norvik

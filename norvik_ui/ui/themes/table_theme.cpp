/*
 * Blends and parses a set of eight independent colours, field by field, leaving the rules for a
 * single colour to lerpColor and parseColor.
 */
#include <ui/themes/table_theme.h>

namespace norvik {

using namespace theme;

TableTheme TableTheme::lerp(const std::optional<TableTheme> &other, double t) const
{
    // With no other theme the colours stay as they are for every t. That differs from a single
    // colour missing in a present theme, which fades through its alpha.
    if (!other)
        return *this;
    TableTheme r;
    r.color1 = lerpColor(color1, other->color1, t);
    r.color2 = lerpColor(color2, other->color2, t);
    r.color3 = lerpColor(color3, other->color3, t);
    r.color4 = lerpColor(color4, other->color4, t);
    r.color5 = lerpColor(color5, other->color5, t);
    r.color6 = lerpColor(color6, other->color6, t);
    r.color7 = lerpColor(color7, other->color7, t);
    r.color8 = lerpColor(color8, other->color8, t);
    return r;
}

TableTheme TableTheme::fromMap(const QVariantMap &m)
{
    // Unknown keys are reported but don't stop the parsing, and a missing or malformed colour
    // stays unset.
    warnUnknownKeys(m, {"color1", "color2", "color3", "color4", "color5", "color6", "color7", "color8"}, "TableTheme");
    TableTheme r;
    r.color1 = parseColor(m.value("color1"));
    r.color2 = parseColor(m.value("color2"));
    r.color3 = parseColor(m.value("color3"));
    r.color4 = parseColor(m.value("color4"));
    r.color5 = parseColor(m.value("color5"));
    r.color6 = parseColor(m.value("color6"));
    r.color7 = parseColor(m.value("color7"));
    r.color8 = parseColor(m.value("color8"));
    return r;
}

} // namespace norvik

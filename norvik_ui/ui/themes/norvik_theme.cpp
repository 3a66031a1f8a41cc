/*
 * Blends two ZunoTheme values field by field and builds one from a map. Both methods return a new
 * value and leave their inputs as they were. A field added to the class has to be added to lerp,
 * to the known keys and to the reads in fromMap, or it stays absent in the results.
 */
#include <ui/themes/norvik_theme.h>

namespace norvik {

using namespace theme;

ZunoTheme ZunoTheme::lerp(const std::optional<ZunoTheme> &other, double t) const
{
    // No target theme means no blend, so t is ignored and a copy of this theme comes back.
    if (!other)
        return *this;
    ZunoTheme r;
    r.backgroundColor = lerpColor(backgroundColor, other->backgroundColor, t);
    r.cardColor = lerpColor(cardColor, other->cardColor, t);
    r.textColor = lerpColor(textColor, other->textColor, t);
    r.mutedColor = lerpColor(mutedColor, other->mutedColor, t);
    r.faintColor = lerpColor(faintColor, other->faintColor, t);
    r.softColor = lerpColor(softColor, other->softColor, t);
    r.successColor = lerpColor(successColor, other->successColor, t);
    r.errorColor = lerpColor(errorColor, other->errorColor, t);
    r.primaryColor = lerpColor(primaryColor, other->primaryColor, t);
    r.shadowColor = lerpColor(shadowColor, other->shadowColor, t);
    r.secondaryColor = lerpColor(secondaryColor, other->secondaryColor, t);
    // Shadows are a list and go through their own helper, not the colour one.
    r.textShadows = lerpTextShadows(textShadows, other->textShadows, t);
    return r;
}

ZunoTheme ZunoTheme::fromMap(const QVariantMap &m)
{
    // This list has to match the keys read below: a key that is read but not listed here would be
    // reported as unknown.
    warnUnknownKeys(m,
                    {"backgroundColor", "cardColor", "textColor", "mutedColor", "faintColor", "softColor",
                     "successColor", "errorColor", "primaryColor", "shadowColor", "secondaryColor", "textShadows"},
                    "ZunoTheme");
    ZunoTheme z;
    // value() gives an invalid QVariant for a missing key, so the parse helpers receive that and
    // not an error.
    z.backgroundColor = parseColor(m.value("backgroundColor"));
    z.cardColor = parseColor(m.value("cardColor"));
    z.textColor = parseColor(m.value("textColor"));
    z.mutedColor = parseColor(m.value("mutedColor"));
    z.faintColor = parseColor(m.value("faintColor"));
    z.softColor = parseColor(m.value("softColor"));
    z.successColor = parseColor(m.value("successColor"));
    z.errorColor = parseColor(m.value("errorColor"));
    z.primaryColor = parseColor(m.value("primaryColor"));
    z.shadowColor = parseColor(m.value("shadowColor"));
    z.secondaryColor = parseColor(m.value("secondaryColor"));
    z.textShadows = parseTextShadows(m.value("textShadows"));
    return z;
}

} // namespace norvik

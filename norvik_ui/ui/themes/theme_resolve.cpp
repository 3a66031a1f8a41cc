/*
 * Reduces an optional widget theme and an ambient theme to a full set of drawing values, and those
 * to maps for QML. The resolvers depend on their arguments alone and mostly end each chain of
 * fallbacks in a constant. They differ in how they use the ambient theme: the button takes certain
 * fields from it, the card takes a whole card theme or nothing, and the oval borrows its radius
 * and ring width separately.
 */
#include <ui/themes/theme_resolve.h>

#include <algorithm>

namespace norvik::theme {

namespace {

QColor withOpacity(QColor c, double opacity)
{
    // Replaces the alpha instead of scaling it, so a half-transparent colour also ends at 128 for
    // an opacity of 0.5 (127.5 rounded up).
    c.setAlpha(std::clamp(int(std::lround(255 * opacity)), 0, 255));
    return c;
}

} // namespace

ResolvedButton resolveButton(const std::optional<NorvikButtonTheme> &given, const NorvikThemeData &ambient)
{
    // The button reads only the theme it is given, the ambient ZunoTheme and the
    // ambient text-button style; never the ambient NorvikButtonTheme.
    const NorvikButtonTheme b = given.value_or(NorvikButtonTheme{});
    const ZunoTheme z = ambient.extension<ZunoTheme>().value_or(ZunoTheme{});
    ResolvedButton r;
    // The text colour has to be settled before outlineColor, which falls back to a half-opaque
    // copy of it.
    r.textColor = b.textColor ? *b.textColor : z.textColor ? *z.textColor : QColor(Qt::white);
    // A given list that is empty counts as a choice and hides the ambient shadows; only an unset
    // field lets them through.
    r.textShadows = b.textShadows ? *b.textShadows : z.textShadows.value_or(QList<TextShadow>{});
    r.fontSize = b.fontSize.value_or(16);
    r.fontWeight = b.fontWeight.value_or(600);
    r.outlineWidth = b.outlineWidth.value_or(0.8);
    r.outlineColor = b.outlineColor ? *b.outlineColor : withOpacity(r.textColor, 0.5);
    r.textAlign = b.textAlign;
    r.labelPadding = b.padding.value_or(Insets{});

    const std::optional<NorvikTextButtonStyle> &style = ambient.base.textButton;
    r.styled = style.has_value();
    if (r.styled) {
        r.backgroundColor = b.backgroundColor.value_or(QColor(Qt::transparent));
        r.borderColor = b.borderColor.value_or(QColor(Qt::transparent));
        r.borderWidth = 1;
        // borderRadius describes the corners separately and beats the single radius; 15 applies
        // when neither is set.
        r.radii = b.borderRadius ? *b.borderRadius : CornerRadii::circular(b.radius.value_or(15));
        // Elevations up to 1 are flattened: 3 stays 3, while 1 or an unset value gives 0 and
        // leaves the shadow colour transparent.
        r.elevation = b.elevation.value_or(0) > 1 ? *b.elevation : 0;
        if (r.elevation > 0)
            r.shadowColor = z.shadowColor.value_or(QColor(Qt::transparent));
        // Visual density moves the padding and the minimum size by 4 per step.
        const double dx = style->densityHorizontal * 4;
        const double dy = style->densityVertical * 4;
        // A negative density can take away more than there is, so the results stop at 0: a padding
        // of 8 becomes 4 at density -1, and 0 instead of -4 at density -3.
        r.padding =
            Insets::symmetric(std::max(0.0, style->paddingHorizontal + dx), std::max(0.0, style->paddingVertical + dy));
        r.minimumWidth = std::max(0.0, style->minimumWidth + dx);
        r.minimumHeight = std::max(0.0, style->minimumHeight + dy);
        const QColor foreground = style->foregroundColor;
        r.overlayColor = foreground;
    } else {
        // No style to derive from: the plain text button of the toolkit.
        r.radii = CornerRadii::circular(4);
        // Colours, border width and elevation keep the defaults of ResolvedButton in this branch,
        // so the button is flat and transparent whatever the given theme says about them.
        r.padding = Insets::all(8);
        r.minimumWidth = 64;
        r.minimumHeight = 36;
        r.overlayColor = ambient.dark ? QColor(0xFF90CAF9) : QColor(0xFF2196F3);
    }
    return r;
}

ResolvedCard resolveCard(const std::optional<NorvikCardTheme> &given, const NorvikThemeData &ambient)
{
    // The choice is between whole themes, not fields. A given theme that sets just the spacing
    // gets the constants below for the rest, even where the ambient card theme has other values.
    const NorvikCardTheme c = given ? *given : ambient.extension<NorvikCardTheme>().value_or(NorvikCardTheme{});
    ResolvedCard r;
    r.backgroundColor = c.backgroundColor.value_or(QColor(Qt::white));
    r.border = c.border;
    r.radii = c.borderRadius ? *c.borderRadius : CornerRadii::circular(c.radius.value_or(5));
    // fromRgba keeps the alpha byte; the QColor constructor that takes the same number would make
    // the shadow opaque.
    r.shadowColor = c.shadowColor.value_or(QColor::fromRgba(0x42000000));
    r.shadowBlur = std::max(0.0, c.shadowBlur.value_or(5));
    r.spacing = c.spacing.value_or(3);
    r.padding = c.padding.value_or(Insets::all(5));
    r.margin = c.margin.value_or(Insets::all(5));
    r.constraints = c.constraints.value_or(BoxConstraints{});
    r.mainAxisAlignment = c.mainAxisAlignment.value_or(MainAxisAlignment::Start);
    r.crossAxisAlignment = c.crossAxisAlignment.value_or(CrossAxisAlignment::Start);
    return r;
}

ResolvedOvalResim resolveOvalResim(const std::optional<NorvikOvalResimTheme> &given, const NorvikThemeData &ambient)
{
    const auto ambientOval = ambient.extension<NorvikOvalResimTheme>();
    ResolvedOvalResim r;
    // The radius is required; a theme without one borrows the ambient radius rather
    // than drawing nothing.
    r.radius = std::max(0.0, given && given->radius               ? *given->radius
                             : ambientOval && ambientOval->radius ? *ambientOval->radius
                                                                  : 48.0);
    // Radius and ring width are looked up separately, so a theme that sets just the radius still
    // takes the ambient ring width. A negative value counts as set: it is raised to 0 and no
    // fallback is tried.
    r.ringWidth = std::max(0.0, given && given->borderWidth               ? *given->borderWidth
                                : ambientOval && ambientOval->borderWidth ? *ambientOval->borderWidth
                                                                          : 10.0);
    // The ring colour comes from the given theme alone; without one the ring is transparent.
    r.ringColor = given && given->borderColor ? *given->borderColor : QColor(Qt::transparent);
    return r;
}

QVariantMap toMap(const ResolvedButton &r)
{
    QVariantList shadows;
    for (const auto &s : r.textShadows)
        shadows.append(textShadowMap(s));
    return {
        {"textColor", r.textColor},
        {"outlineColor", r.outlineColor},
        {"outlineWidth", r.outlineWidth},
        {"fontSize", r.fontSize},
        {"fontWeight", r.fontWeight},
        {"textShadows", shadows},
        {"textAlign", r.textAlign ? alignName(*r.textAlign) : QString()},
        {"labelPadding", insetsMap(r.labelPadding)},
        {"styled", r.styled},
        {"backgroundColor", r.backgroundColor},
        {"borderColor", r.borderColor},
        {"borderWidth", r.borderWidth},
        {"radii", radiiMap(r.radii)},
        {"elevation", r.elevation},
        {"shadowColor", r.shadowColor},
        {"padding", insetsMap(r.padding)},
        {"minimumWidth", r.minimumWidth},
        {"minimumHeight", r.minimumHeight},
        {"overlayColor", r.overlayColor},
    };
}

QVariantMap toMap(const ResolvedCard &r)
{
    // A card without a border reports an invalid QVariant, which QML sees as undefined.
    return {
        {"backgroundColor", r.backgroundColor},
        {"border", r.border ? QVariant(borderMap(*r.border)) : QVariant()},
        {"radii", radiiMap(r.radii)},
        {"shadowColor", r.shadowColor},
        {"shadowBlur", r.shadowBlur},
        {"spacing", r.spacing},
        {"padding", insetsMap(r.padding)},
        {"margin", insetsMap(r.margin)},
        {"constraints", constraintsMap(r.constraints)},
        {"mainAxisAlignment", alignName(r.mainAxisAlignment)},
        {"crossAxisAlignment", alignName(r.crossAxisAlignment)},
    };
}

QVariantMap toMap(const ResolvedOvalResim &r)
{
    return {{"radius", r.radius}, {"ringWidth", r.ringWidth}, {"ringColor", r.ringColor}};
}

} // namespace norvik::theme

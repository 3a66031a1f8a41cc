/*
 * Builds a scheme in two steps: a table gives the light or dark tones, then a page's own colours
 * are laid over a copy. Nothing is kept between calls, so the same arguments give an equal scheme.
 */
#include <updater/update_color_scheme.h>

#include <QMetaProperty>

namespace norvik::updater {

UpdateColorScheme UpdateColorScheme::blue(bool dark)
{
    // Each colour once, with its light and its dark tone side by side.
    struct Tone
    {
        // A pointer to member lets one loop fill the whole scheme. A colour without a row in the
        // table would stay an invalid QColor.
        QColor UpdateColorScheme::*colour;
        QRgb light;
        QRgb dark;
    };
    static constexpr Tone tones[] = {
        {&UpdateColorScheme::primary, 0x0061A4, 0x9ECAFF},
        {&UpdateColorScheme::onPrimary, 0xFFFFFF, 0x003258},
        {&UpdateColorScheme::onSurface, 0x1A1C1E, 0xE2E2E6},
        {&UpdateColorScheme::onSurfaceVariant, 0x43474E, 0xC3C7CF},
        {&UpdateColorScheme::outlineVariant, 0xC3C7CF, 0x43474E},
        {&UpdateColorScheme::surfaceContainerLowest, 0xFFFFFF, 0x0C0E11},
        {&UpdateColorScheme::surfaceContainerLow, 0xF3F3F7, 0x1A1C1E},
        {&UpdateColorScheme::surfaceContainerHighest, 0xE2E2E6, 0x333538},
        {&UpdateColorScheme::error, 0xBA1A1A, 0xFFB4AB},
    };
    UpdateColorScheme s;
    // fromRgb() ignores the alpha bits, so 0x0061A4 comes out opaque although its top byte is
    // zero.
    for (const Tone &tone : tones)
        s.*tone.colour = QColor::fromRgb(dark ? tone.dark : tone.light);
    return s;
}

UpdateColorScheme UpdateColorScheme::with(const QVariantMap &colours) const
{
    UpdateColorScheme out = *this;
    const QMetaObject &meta = staticMetaObject;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
        // Keys must match a property name exactly, case included: "Primary" finds nothing and is
        // skipped.
        const int index = meta.indexOfProperty(it.key().toUtf8().constData());
        if (index < 0)
            continue;
        const QColor colour = it.value().value<QColor>();
        if (colour.isValid())
            meta.property(index).writeOnGadget(&out, colour);
    }
    return out;
}

UpdateColors *UpdateColors::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine calls this for the singleton and takes ownership of the object.
    return new UpdateColors();
}

UpdateColorScheme UpdateColors::scheme(bool dark, const QVariantMap &colours) const
{
    return UpdateColorScheme::blue(dark).with(colours);
}

} // namespace norvik::updater

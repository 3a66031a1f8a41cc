#include "update_color_scheme.h"

#include <QMetaProperty>

namespace norvik::updater {

UpdateColorScheme UpdateColorScheme::blue(bool dark)
{
    UpdateColorScheme s;
    if (dark) {
        s.primary = QColor(0x9E, 0xCA, 0xFF);
        s.onPrimary = QColor(0x00, 0x32, 0x58);
        s.onSurface = QColor(0xE2, 0xE2, 0xE6);
        s.onSurfaceVariant = QColor(0xC3, 0xC7, 0xCF);
        s.outlineVariant = QColor(0x43, 0x47, 0x4E);
        s.surfaceContainerLowest = QColor(0x0C, 0x0E, 0x11);
        s.surfaceContainerLow = QColor(0x1A, 0x1C, 0x1E);
        s.surfaceContainerHighest = QColor(0x33, 0x35, 0x38);
        s.error = QColor(0xFF, 0xB4, 0xAB);
    } else {
        s.primary = QColor(0x00, 0x61, 0xA4);
        s.onPrimary = QColor(0xFF, 0xFF, 0xFF);
        s.onSurface = QColor(0x1A, 0x1C, 0x1E);
        s.onSurfaceVariant = QColor(0x43, 0x47, 0x4E);
        s.outlineVariant = QColor(0xC3, 0xC7, 0xCF);
        s.surfaceContainerLowest = QColor(0xFF, 0xFF, 0xFF);
        s.surfaceContainerLow = QColor(0xF3, 0xF3, 0xF7);
        s.surfaceContainerHighest = QColor(0xE2, 0xE2, 0xE6);
        s.error = QColor(0xBA, 0x1A, 0x1A);
    }
    return s;
}

UpdateColorScheme UpdateColorScheme::with(const QVariantMap &colours) const
{
    UpdateColorScheme out = *this;
    const QMetaObject &meta = staticMetaObject;
    for (auto it = colours.cbegin(); it != colours.cend(); ++it) {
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
    return new UpdateColors();
}

UpdateColorScheme UpdateColors::scheme(bool dark, const QVariantMap &colours) const
{
    return UpdateColorScheme::blue(dark).with(colours);
}

} // namespace norvik::updater

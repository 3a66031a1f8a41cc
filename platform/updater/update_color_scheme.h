#pragma once
// The update card's colours: a scheme derived from blue, light or dark, in which a page
// may replace any colour with its own theme's (UpdateColors.scheme(dark, {...})).

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace norvik::updater {

class UpdateColorScheme
{
    Q_GADGET
    QML_VALUE_TYPE(updateColorScheme)
    Q_PROPERTY(QColor primary MEMBER primary FINAL)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary FINAL)
    Q_PROPERTY(QColor onSurface MEMBER onSurface FINAL)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant FINAL)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant FINAL)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest FINAL)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow FINAL)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest FINAL)
    Q_PROPERTY(QColor error MEMBER error FINAL)
public:
    QColor primary;
    QColor onPrimary;
    QColor onSurface;
    QColor onSurfaceVariant;
    QColor outlineVariant;
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainerHighest;
    QColor error;

    // The tones of a blue seed (#2196F3) for a light or a dark page.
    [[nodiscard]] static UpdateColorScheme blue(bool dark);
    // A copy with the colours named in `colours` (keys as the properties) replaced;
    // unknown keys and values that are no colour are left out.
    [[nodiscard]] UpdateColorScheme with(const QVariantMap &colours) const;

    bool operator==(const UpdateColorScheme &) const = default;
};

// QML: UpdateColors.scheme(dark, {onSurface: ..., primary: ...}).
class UpdateColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static UpdateColors *create(QQmlEngine *, QJSEngine *);
    Q_INVOKABLE norvik::updater::UpdateColorScheme scheme(bool dark, const QVariantMap &colours = {}) const;

private:
    explicit UpdateColors(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace norvik::updater

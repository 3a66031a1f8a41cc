/*
 * Defines the value that carries the kit's shared colours and text shadows. C++ works with the
 * optional fields directly, while QML gets each one as a QVariant through a private reader.
 * Blending has a typed form for C++ and a QVariant form for QML, and fromMap builds a theme from
 * loosely typed data.
 */
#pragma once

#include <ui/themes/theme_values.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The kit's shared colours. Immutable; every field may be absent (QML reads undefined).
class ZunoTheme
{
    // The properties have READ but no WRITE, so QML cannot assign to them. The readers can be
    // private because the code moc generates for the gadget is a member of the class.
    Q_GADGET
    QML_VALUE_TYPE(zunoTheme)
    Q_PROPERTY(QVariant backgroundColor READ qmlBackgroundColor FINAL)
    Q_PROPERTY(QVariant cardColor READ qmlCardColor FINAL)
    Q_PROPERTY(QVariant textColor READ qmlTextColor FINAL)
    Q_PROPERTY(QVariant mutedColor READ qmlMutedColor FINAL)
    Q_PROPERTY(QVariant faintColor READ qmlFaintColor FINAL)
    Q_PROPERTY(QVariant softColor READ qmlSoftColor FINAL)
    Q_PROPERTY(QVariant successColor READ qmlSuccessColor FINAL)
    Q_PROPERTY(QVariant errorColor READ qmlErrorColor FINAL)
    Q_PROPERTY(QVariant primaryColor READ qmlPrimaryColor FINAL)
    Q_PROPERTY(QVariant shadowColor READ qmlShadowColor FINAL)
    Q_PROPERTY(QVariant secondaryColor READ qmlSecondaryColor FINAL)
    Q_PROPERTY(QVariant textShadows READ qmlTextShadows FINAL)
public:
    // Optional, because QColor() or a transparent colour could not stand for "not set" without
    // being mistaken for a value.
    std::optional<QColor> backgroundColor;
    std::optional<QColor> cardColor;
    std::optional<QColor> textColor;
    std::optional<QColor> mutedColor;
    std::optional<QColor> faintColor;
    std::optional<QColor> softColor;
    std::optional<QColor> successColor;
    std::optional<QColor> errorColor;
    std::optional<QColor> primaryColor;
    std::optional<QColor> shadowColor;
    std::optional<QColor> secondaryColor;
    std::optional<QList<theme::TextShadow>> textShadows;

    // Not callable from QML, as it lacks Q_INVOKABLE; the overload below serves QML.
    [[nodiscard]] ZunoTheme lerp(const std::optional<ZunoTheme> &other, double t) const;
    // Takes and returns QVariant, since a QML caller has no std::optional to pass.
    Q_INVOKABLE QVariant lerp(const QVariant &other, double t) const { return theme::lerpVariant(*this, other, t); }
    [[nodiscard]] static ZunoTheme fromMap(const QVariantMap &m);

    // Presence counts as well: an absent colour differs from one that is set, even to transparent.
    bool operator==(const ZunoTheme &) const = default;

private:
    // These readers turn the optionals into what QML can test, so a binding can fall back on its
    // own value when a field is absent.
    QVariant qmlBackgroundColor() const { return theme::toVariant(backgroundColor); }
    QVariant qmlCardColor() const { return theme::toVariant(cardColor); }
    QVariant qmlTextColor() const { return theme::toVariant(textColor); }
    QVariant qmlMutedColor() const { return theme::toVariant(mutedColor); }
    QVariant qmlFaintColor() const { return theme::toVariant(faintColor); }
    QVariant qmlSoftColor() const { return theme::toVariant(softColor); }
    QVariant qmlSuccessColor() const { return theme::toVariant(successColor); }
    QVariant qmlErrorColor() const { return theme::toVariant(errorColor); }
    QVariant qmlPrimaryColor() const { return theme::toVariant(primaryColor); }
    QVariant qmlShadowColor() const { return theme::toVariant(shadowColor); }
    QVariant qmlSecondaryColor() const { return theme::toVariant(secondaryColor); }
    QVariant qmlTextShadows() const { return theme::toVariant(textShadows); }
};

} // namespace norvik

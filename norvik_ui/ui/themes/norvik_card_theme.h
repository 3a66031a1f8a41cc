#pragma once

#include <ui/themes/theme_values.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The look of a NorvikCard. Immutable; every field may be absent (QML reads
// undefined). Nested values reach QML as plain objects: border as {left, top, right,
// bottom} each {color, width}; constraints as {minWidth, maxWidth, minHeight,
// maxHeight}; borderRadius, padding and margin as in NorvikButtonTheme; shadows as a
// list of {color, offsetX, offsetY, blurRadius, spreadRadius, blurStyle}; the two
// alignments as names ("start", "center", ...).
class NorvikCardTheme
{
    Q_GADGET
    QML_VALUE_TYPE(norvikCardTheme)
    Q_PROPERTY(QVariant backgroundColor READ qmlBackgroundColor FINAL)
    Q_PROPERTY(QVariant borderColor READ qmlBorderColor FINAL)
    Q_PROPERTY(QVariant border READ qmlBorder FINAL)
    Q_PROPERTY(QVariant shadowColor READ qmlShadowColor FINAL)
    Q_PROPERTY(QVariant radius READ qmlRadius FINAL)
    Q_PROPERTY(QVariant spacing READ qmlSpacing FINAL)
    Q_PROPERTY(QVariant shadowBlur READ qmlShadowBlur FINAL)
    Q_PROPERTY(QVariant constraints READ qmlConstraints FINAL)
    Q_PROPERTY(QVariant borderRadius READ qmlBorderRadius FINAL)
    Q_PROPERTY(QVariant padding READ qmlPadding FINAL)
    Q_PROPERTY(QVariant margin READ qmlMargin FINAL)
    Q_PROPERTY(QVariant shadows READ qmlShadows FINAL)
    Q_PROPERTY(QVariant mainAxisAlignment READ qmlMainAxisAlignment FINAL)
    Q_PROPERTY(QVariant crossAxisAlignment READ qmlCrossAxisAlignment FINAL)
public:
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
    std::optional<theme::Border> border;
    std::optional<QColor> shadowColor;
    std::optional<double> radius;
    std::optional<double> spacing;
    std::optional<double> shadowBlur;
    std::optional<theme::BoxConstraints> constraints;
    std::optional<theme::CornerRadii> borderRadius;
    std::optional<theme::Insets> padding;
    std::optional<theme::Insets> margin;
    std::optional<QList<theme::BoxShadow>> shadows;
    std::optional<theme::MainAxisAlignment> mainAxisAlignment;
    std::optional<theme::CrossAxisAlignment> crossAxisAlignment;

    // shadows and both alignments are not interpolated: the receiver's value when it
    // has one, else the other's, at every t.
    [[nodiscard]] NorvikCardTheme lerp(const std::optional<NorvikCardTheme> &other, double t) const;
    Q_INVOKABLE QVariant lerp(const QVariant &other, double t) const { return theme::lerpVariant(*this, other, t); }

    // A copy in which each field that `changes` holds replaces the receiver's; an absent
    // field keeps the receiver's value.
    [[nodiscard]] NorvikCardTheme copyWith(const NorvikCardTheme &changes) const;
    // From QML: the same with a JS object in the shapes NorvikThemes.cardTheme takes;
    // null or undefined for a key keeps the receiver's value.
    Q_INVOKABLE QVariant copyWith(const QVariantMap &changes) const;

    [[nodiscard]] static NorvikCardTheme fromMap(const QVariantMap &m);

    bool operator==(const NorvikCardTheme &) const = default;

private:
    QVariant qmlBackgroundColor() const { return theme::toVariant(backgroundColor); }
    QVariant qmlBorderColor() const { return theme::toVariant(borderColor); }
    QVariant qmlBorder() const { return theme::toVariant(border); }
    QVariant qmlShadowColor() const { return theme::toVariant(shadowColor); }
    QVariant qmlRadius() const { return theme::toVariant(radius); }
    QVariant qmlSpacing() const { return theme::toVariant(spacing); }
    QVariant qmlShadowBlur() const { return theme::toVariant(shadowBlur); }
    QVariant qmlConstraints() const { return theme::toVariant(constraints); }
    QVariant qmlBorderRadius() const { return theme::toVariant(borderRadius); }
    QVariant qmlPadding() const { return theme::toVariant(padding); }
    QVariant qmlMargin() const { return theme::toVariant(margin); }
    QVariant qmlShadows() const { return theme::toVariant(shadows); }
    QVariant qmlMainAxisAlignment() const { return theme::toVariant(mainAxisAlignment); }
    QVariant qmlCrossAxisAlignment() const { return theme::toVariant(crossAxisAlignment); }
};

} // namespace norvik

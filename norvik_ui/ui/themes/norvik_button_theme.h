#pragma once

#include <ui/themes/theme_values.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The look of one NorvikButton. Immutable; every field may be absent. QML reads
// colours as color, numbers as number, textShadows as a list of {color, offsetX,
// offsetY, blurRadius}, borderRadius as {topLeft, topRight, bottomLeft, bottomRight},
// padding as {left, top, right, bottom}, textAlign as "left" | "right" | "center" |
// "justify" | "start" | "end", fontWeight as 100..900; absent fields are undefined.
class NorvikButtonTheme
{
    Q_GADGET
    QML_VALUE_TYPE(norvikButtonTheme)
    Q_PROPERTY(QVariant textColor READ qmlTextColor FINAL)
    Q_PROPERTY(QVariant outlineColor READ qmlOutlineColor FINAL)
    Q_PROPERTY(QVariant backgroundColor READ qmlBackgroundColor FINAL)
    Q_PROPERTY(QVariant borderColor READ qmlBorderColor FINAL)
    Q_PROPERTY(QVariant outlineWidth READ qmlOutlineWidth FINAL)
    Q_PROPERTY(QVariant fontSize READ qmlFontSize FINAL)
    Q_PROPERTY(QVariant radius READ qmlRadius FINAL)
    Q_PROPERTY(QVariant elevation READ qmlElevation FINAL)
    Q_PROPERTY(QVariant textShadows READ qmlTextShadows FINAL)
    Q_PROPERTY(QVariant borderRadius READ qmlBorderRadius FINAL)
    Q_PROPERTY(QVariant padding READ qmlPadding FINAL)
    Q_PROPERTY(QVariant textAlign READ qmlTextAlign FINAL)
    Q_PROPERTY(QVariant fontWeight READ qmlFontWeight FINAL)
public:
    std::optional<QColor> textColor;
    std::optional<QColor> outlineColor;
    std::optional<QColor> backgroundColor;
    std::optional<QColor> borderColor;
    std::optional<double> outlineWidth;
    std::optional<double> fontSize;
    std::optional<double> radius;
    std::optional<double> elevation;
    std::optional<QList<theme::TextShadow>> textShadows;
    std::optional<theme::CornerRadii> borderRadius;
    std::optional<theme::Insets> padding;
    std::optional<theme::TextAlign> textAlign;
    std::optional<int> fontWeight;

    // textAlign is never interpolated: the receiver's value holds at every t.
    [[nodiscard]] NorvikButtonTheme lerp(const std::optional<NorvikButtonTheme> &other, double t) const;
    Q_INVOKABLE QVariant lerp(const QVariant &other, double t) const { return theme::lerpVariant(*this, other, t); }
    [[nodiscard]] static NorvikButtonTheme fromMap(const QVariantMap &m);

    bool operator==(const NorvikButtonTheme &) const = default;

private:
    QVariant qmlTextColor() const { return theme::toVariant(textColor); }
    QVariant qmlOutlineColor() const { return theme::toVariant(outlineColor); }
    QVariant qmlBackgroundColor() const { return theme::toVariant(backgroundColor); }
    QVariant qmlBorderColor() const { return theme::toVariant(borderColor); }
    QVariant qmlOutlineWidth() const { return theme::toVariant(outlineWidth); }
    QVariant qmlFontSize() const { return theme::toVariant(fontSize); }
    QVariant qmlRadius() const { return theme::toVariant(radius); }
    QVariant qmlElevation() const { return theme::toVariant(elevation); }
    QVariant qmlTextShadows() const { return theme::toVariant(textShadows); }
    QVariant qmlBorderRadius() const { return theme::toVariant(borderRadius); }
    QVariant qmlPadding() const { return theme::toVariant(padding); }
    QVariant qmlTextAlign() const { return theme::toVariant(textAlign); }
    QVariant qmlFontWeight() const { return theme::toVariant(fontWeight); }
};

} // namespace norvik

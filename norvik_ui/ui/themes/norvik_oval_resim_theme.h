#pragma once

#include <ui/themes/theme_values.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// The look of a NorvikOvalResim: ring colour, picture radius (the picture is
// 2 x radius wide) and ring width. Immutable; absent fields read undefined in QML.
class NorvikOvalResimTheme
{
    Q_GADGET
    QML_VALUE_TYPE(norvikOvalResimTheme)
    Q_PROPERTY(QVariant borderColor READ qmlBorderColor FINAL)
    Q_PROPERTY(QVariant radius READ qmlRadius FINAL)
    Q_PROPERTY(QVariant borderWidth READ qmlBorderWidth FINAL)
public:
    std::optional<QColor> borderColor;
    // Required by the widget; a theme built without one still works (see the widget).
    std::optional<double> radius;
    std::optional<double> borderWidth;

    [[nodiscard]] NorvikOvalResimTheme lerp(const std::optional<NorvikOvalResimTheme> &other, double t) const;
    Q_INVOKABLE QVariant lerp(const QVariant &other, double t) const { return theme::lerpVariant(*this, other, t); }
    [[nodiscard]] static NorvikOvalResimTheme fromMap(const QVariantMap &m);

    bool operator==(const NorvikOvalResimTheme &) const = default;

private:
    QVariant qmlBorderColor() const { return theme::toVariant(borderColor); }
    QVariant qmlRadius() const { return theme::toVariant(radius); }
    QVariant qmlBorderWidth() const { return theme::toVariant(borderWidth); }
};

} // namespace norvik

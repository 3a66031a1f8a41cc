/*
 * Defines a QML value type made of optional colours, with one face for C++ and one for QML. C++
 * works on the optional members directly, while QML reads them through private getters that turn
 * each into a QVariant.
 */
#pragma once

#include <ui/themes/theme_values.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// Eight table colours; carried by both themes, read by no widget of the kit.
class TableTheme
{
    // The properties have no setter, so QML can't change a colour in place; it gets a changed
    // theme by building a new one.
    Q_GADGET
    QML_VALUE_TYPE(tableTheme)
    Q_PROPERTY(QVariant color1 READ qmlColor1 FINAL)
    Q_PROPERTY(QVariant color2 READ qmlColor2 FINAL)
    Q_PROPERTY(QVariant color3 READ qmlColor3 FINAL)
    Q_PROPERTY(QVariant color4 READ qmlColor4 FINAL)
    Q_PROPERTY(QVariant color5 READ qmlColor5 FINAL)
    Q_PROPERTY(QVariant color6 READ qmlColor6 FINAL)
    Q_PROPERTY(QVariant color7 READ qmlColor7 FINAL)
    Q_PROPERTY(QVariant color8 READ qmlColor8 FINAL)
public:
    // Unset is a state of its own here, distinct from a transparent colour.
    std::optional<QColor> color1, color2, color3, color4, color5, color6, color7, color8;

    [[nodiscard]] TableTheme lerp(const std::optional<TableTheme> &other, double t) const;
    // QML calls this overload, as std::optional isn't a type it can pass.
    Q_INVOKABLE QVariant lerp(const QVariant &other, double t) const { return theme::lerpVariant(*this, other, t); }
    [[nodiscard]] static TableTheme fromMap(const QVariantMap &m);

    // Defaulted, so a colour added as a member takes part in the comparison by itself.
    bool operator==(const TableTheme &) const = default;

private:
    QVariant qmlColor1() const { return theme::toVariant(color1); }
    QVariant qmlColor2() const { return theme::toVariant(color2); }
    QVariant qmlColor3() const { return theme::toVariant(color3); }
    QVariant qmlColor4() const { return theme::toVariant(color4); }
    QVariant qmlColor5() const { return theme::toVariant(color5); }
    QVariant qmlColor6() const { return theme::toVariant(color6); }
    QVariant qmlColor7() const { return theme::toVariant(color7); }
    QVariant qmlColor8() const { return theme::toVariant(color8); }
};

} // namespace norvik

#pragma once

#include <ui/themes/theme_values.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's look of text boxes (ZunoYaziKutusu). The label and fill colours are
// optional: hasLabelColor and hasFillColor say whether the theme sets them, and the box
// uses its own colour when not. Not an undefined QVariant read with `??`: compiled QML
// takes a variant that holds a colour for null there, and drops the theme's colour.
class NorvikInputDecorationTheme
{
    Q_GADGET
    QML_VALUE_TYPE(norvikInputDecorationTheme)
    Q_PROPERTY(double labelSize MEMBER labelSize FINAL)
    Q_PROPERTY(QString floatingLabelBehavior MEMBER floatingLabelBehavior FINAL)
    Q_PROPERTY(QString floatingLabelAlignment MEMBER floatingLabelAlignment FINAL)
    Q_PROPERTY(bool isDense MEMBER isDense FINAL)
    Q_PROPERTY(double contentPadding MEMBER contentPadding FINAL)
    Q_PROPERTY(bool isCollapsed MEMBER isCollapsed FINAL)
    Q_PROPERTY(bool filled MEMBER filled FINAL)
    Q_PROPERTY(QColor borderColor MEMBER borderColor FINAL)
    Q_PROPERTY(double borderWidth MEMBER borderWidth FINAL)
    Q_PROPERTY(double borderRadius MEMBER borderRadius FINAL)
    Q_PROPERTY(double gapPadding MEMBER gapPadding FINAL)
    Q_PROPERTY(bool alignLabelWithHint MEMBER alignLabelWithHint FINAL)
    Q_PROPERTY(bool hasLabelColor READ hasLabelColor FINAL)
    Q_PROPERTY(QColor labelColor READ qmlLabelColor FINAL)
    Q_PROPERTY(bool hasFillColor READ hasFillColor FINAL)
    Q_PROPERTY(QColor fillColor READ qmlFillColor FINAL)
public:
    double labelSize = 12;
    QString floatingLabelBehavior = QStringLiteral("never");
    QString floatingLabelAlignment = QStringLiteral("start");
    bool isDense = true;
    double contentPadding = 10;
    bool isCollapsed = false;
    bool filled = false;
    QColor borderColor = QColor::fromRgba(0xFF000000);
    double borderWidth = 1;
    double borderRadius = 5;
    double gapPadding = 4;
    bool alignLabelWithHint = false;
    std::optional<QColor> labelColor;
    std::optional<QColor> fillColor;

    bool operator==(const NorvikInputDecorationTheme &) const = default;

private:
    bool hasLabelColor() const { return labelColor.has_value(); }
    QColor qmlLabelColor() const { return labelColor.value_or(QColor()); }
    bool hasFillColor() const { return fillColor.has_value(); }
    QColor qmlFillColor() const { return fillColor.value_or(QColor()); }
};

} // namespace norvik

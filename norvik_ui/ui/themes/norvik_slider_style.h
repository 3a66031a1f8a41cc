/*
 * Carries the slider settings of the base theme as one copyable value, with no behaviour beyond
 * comparison. QML reads the fields through the properties and C++ uses the public members
 * directly, so both see the same data.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's slider look: track, tick marks, thumb, overlay and value indicator.
class NorvikSliderStyle
{
    // MEMBER ties each property straight to the field of that name, without an accessor. Renaming
    // a field means changing its line here too, and renaming the property breaks the QML that
    // reads it.
    Q_GADGET
    QML_VALUE_TYPE(norvikSliderStyle)
    Q_PROPERTY(double trackHeight MEMBER trackHeight FINAL)
    Q_PROPERTY(QColor activeTrackColor MEMBER activeTrackColor FINAL)
    Q_PROPERTY(QColor inactiveTrackColor MEMBER inactiveTrackColor FINAL)
    Q_PROPERTY(QColor activeTickMarkColor MEMBER activeTickMarkColor FINAL)
    Q_PROPERTY(QColor inactiveTickMarkColor MEMBER inactiveTickMarkColor FINAL)
    Q_PROPERTY(QColor thumbColor MEMBER thumbColor FINAL)
    Q_PROPERTY(QColor overlayColor MEMBER overlayColor FINAL)
    Q_PROPERTY(QColor valueIndicatorColor MEMBER valueIndicatorColor FINAL)
    Q_PROPERTY(QColor valueIndicatorTextColor MEMBER valueIndicatorTextColor FINAL)
    Q_PROPERTY(double valueIndicatorTextSize MEMBER valueIndicatorTextSize FINAL)
    Q_PROPERTY(QString overlayShape MEMBER overlayShape FINAL)
    Q_PROPERTY(double overlayRadius MEMBER overlayRadius FINAL)
    Q_PROPERTY(QString tickMarkShape MEMBER tickMarkShape FINAL)
    Q_PROPERTY(QString thumbShape MEMBER thumbShape FINAL)
    Q_PROPERTY(double thumbRadius MEMBER thumbRadius FINAL)
    Q_PROPERTY(double thumbElevation MEMBER thumbElevation FINAL)
    Q_PROPERTY(double thumbPressedElevation MEMBER thumbPressedElevation FINAL)
    Q_PROPERTY(QString trackShape MEMBER trackShape FINAL)
    Q_PROPERTY(QString valueIndicatorShape MEMBER valueIndicatorShape FINAL)
public:
    // The defaults form a full slider look, so code that builds a style only has to set what
    // differs.
    double trackHeight = 2;
    QColor activeTrackColor = QColor::fromRgba(0xFF6A1B9A);
    QColor inactiveTrackColor = QColor::fromRgba(0xFFE1BEE7);
    QColor activeTickMarkColor = QColor::fromRgba(0xFFFF4081);
    QColor inactiveTickMarkColor = QColor::fromRgba(0xFFFFFFFF);
    QColor thumbColor = QColor::fromRgba(0xFF448AFF);
    // The alpha comes from 0.2 x 255 = 51 = 0x33.
    QColor overlayColor = QColor::fromRgba(0x33E91E63); // pink 500 at opacity 0.2
    QColor valueIndicatorColor = QColor::fromRgba(0xFF000000);
    QColor valueIndicatorTextColor = QColor::fromRgba(0xFFFFFFFF);
    double valueIndicatorTextSize = 20;
    // The shapes are plain strings, and nothing in this class checks them: a misspelt name still
    // compiles and is stored as it is.
    QString overlayShape = QStringLiteral("round");
    double overlayRadius = 16;
    QString tickMarkShape = QStringLiteral("round");
    QString thumbShape = QStringLiteral("round");
    double thumbRadius = 8;
    double thumbElevation = 1;
    double thumbPressedElevation = 6;
    QString trackShape = QStringLiteral("roundedRectangle");
    QString valueIndicatorShape = QStringLiteral("paddle");

    // Defaulted, so two styles are equal only when every colour, size and shape name matches.
    bool operator==(const NorvikSliderStyle &) const = default;
};

} // namespace norvik

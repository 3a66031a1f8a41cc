#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <qqmlintegration.h>

namespace norvik {

// The base theme's text-button style: what a NorvikButton derives its padding, minimum
// size and press overlay from. Visual density moves padding and minimum size by 4 per step.
class NorvikTextButtonStyle
{
    Q_GADGET
    QML_VALUE_TYPE(norvikTextButtonStyle)
    Q_PROPERTY(double paddingHorizontal MEMBER paddingHorizontal FINAL)
    Q_PROPERTY(double paddingVertical MEMBER paddingVertical FINAL)
    Q_PROPERTY(QColor foregroundColor MEMBER foregroundColor FINAL)
    Q_PROPERTY(QColor iconColor MEMBER iconColor FINAL)
    Q_PROPERTY(double minimumWidth MEMBER minimumWidth FINAL)
    Q_PROPERTY(double minimumHeight MEMBER minimumHeight FINAL)
    Q_PROPERTY(bool shrinkWrap MEMBER shrinkWrap FINAL)
    Q_PROPERTY(QString alignment MEMBER alignment FINAL)
    Q_PROPERTY(double densityHorizontal MEMBER densityHorizontal FINAL)
    Q_PROPERTY(double densityVertical MEMBER densityVertical FINAL)
public:
    double paddingHorizontal = 5;
    double paddingVertical = 0;
    QColor foregroundColor = QColor::fromRgba(0xFF000000);
    QColor iconColor = QColor::fromRgba(0xFFB0BEC5);
    double minimumWidth = 12;
    double minimumHeight = 12;
    bool shrinkWrap = true;
    QString alignment = QStringLiteral("centerLeft");
    double densityHorizontal = 0;
    double densityVertical = -4;

    bool operator==(const NorvikTextButtonStyle &) const = default;
};

} // namespace norvik

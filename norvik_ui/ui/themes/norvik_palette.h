#pragma once

#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

namespace norvik {

// The fixed colours that several pages and widgets use whatever the theme, each named
// once after its place in the material palette. QML: NorvikPalette.blue500 and so on.
class NorvikPalette : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor blue500 MEMBER m_blue500 CONSTANT FINAL)
    Q_PROPERTY(QColor blueAccent200 MEMBER m_blueAccent200 CONSTANT FINAL)
    Q_PROPERTY(QColor lightBlue500 MEMBER m_lightBlue500 CONSTANT FINAL)
    Q_PROPERTY(QColor grey200 MEMBER m_grey200 CONSTANT FINAL)
    Q_PROPERTY(QColor grey900 MEMBER m_grey900 CONSTANT FINAL)
    Q_PROPERTY(QColor black87 MEMBER m_black87 CONSTANT FINAL)
    Q_PROPERTY(QColor black12 MEMBER m_black12 CONSTANT FINAL)
    Q_PROPERTY(QColor white70 MEMBER m_white70 CONSTANT FINAL)
public:
    using QObject::QObject;

private:
    QColor m_blue500 = QColor::fromRgba(0xFF2196F3);
    QColor m_blueAccent200 = QColor::fromRgba(0xFF448AFF);
    QColor m_lightBlue500 = QColor::fromRgba(0xFF03A9F4);
    QColor m_grey200 = QColor::fromRgba(0xFFEEEEEE);
    QColor m_grey900 = QColor::fromRgba(0xFF212121);
    QColor m_black87 = QColor::fromRgba(0xDD000000);
    QColor m_black12 = QColor::fromRgba(0x1F000000);
    QColor m_white70 = QColor::fromRgba(0xB3FFFFFF);
};

} // namespace norvik

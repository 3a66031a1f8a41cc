#pragma once

#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

namespace norvik {

// The material palette's colours the tree uses, as 0xAARRGGBB: the C++ themes take
// them from here, QML through NorvikPalette.
namespace palette {
inline constexpr QRgb blue500 = 0xFF2196F3;
inline constexpr QRgb blueAccent200 = 0xFF448AFF;
inline constexpr QRgb lightBlue500 = 0xFF03A9F4;
inline constexpr QRgb red500 = 0xFFF44336;
inline constexpr QRgb green500 = 0xFF4CAF50;
inline constexpr QRgb grey200 = 0xFFEEEEEE;
inline constexpr QRgb grey900 = 0xFF212121;
inline constexpr QRgb black87 = 0xDD000000;
inline constexpr QRgb black12 = 0x1F000000;
inline constexpr QRgb white70 = 0xB3FFFFFF;
} // namespace palette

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
    Q_PROPERTY(QColor red500 MEMBER m_red500 CONSTANT FINAL)
    Q_PROPERTY(QColor green500 MEMBER m_green500 CONSTANT FINAL)
    Q_PROPERTY(QColor grey200 MEMBER m_grey200 CONSTANT FINAL)
    Q_PROPERTY(QColor grey900 MEMBER m_grey900 CONSTANT FINAL)
    Q_PROPERTY(QColor black87 MEMBER m_black87 CONSTANT FINAL)
    Q_PROPERTY(QColor black12 MEMBER m_black12 CONSTANT FINAL)
    Q_PROPERTY(QColor white70 MEMBER m_white70 CONSTANT FINAL)
public:
    using QObject::QObject;

private:
    QColor m_blue500 = QColor::fromRgba(palette::blue500);
    QColor m_blueAccent200 = QColor::fromRgba(palette::blueAccent200);
    QColor m_lightBlue500 = QColor::fromRgba(palette::lightBlue500);
    QColor m_grey200 = QColor::fromRgba(palette::grey200);
    QColor m_grey900 = QColor::fromRgba(palette::grey900);
    QColor m_black87 = QColor::fromRgba(palette::black87);
    QColor m_black12 = QColor::fromRgba(palette::black12);
    QColor m_white70 = QColor::fromRgba(palette::white70);
    QColor m_red500 = QColor::fromRgba(palette::red500);
    QColor m_green500 = QColor::fromRgba(palette::green500);
};

} // namespace norvik

#include <gauge/radial_gauge.h>

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace norvik::gauge {

RadialGaugeItem::RadialGaugeItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    updateImplicitSize();
    // Drawn again at the new size, never stretched from the old picture.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void RadialGaugeItem::setValue(double value)
{
    if (m_value == value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
    update();
}

void RadialGaugeItem::setRadius(double v)
{
    setLook(m_radius, v);
    updateImplicitSize();
}

void RadialGaugeItem::setTrackThickness(double v)
{
    setLook(m_trackThickness, v);
    updateImplicitSize();
}

// The arc with its round ends, and the needle's pivot below the centre line.
void RadialGaugeItem::updateImplicitSize()
{
    const double outer = m_radius + m_trackThickness / 2;
    setImplicitWidth(2 * outer);
    setImplicitHeight(outer + std::max(m_trackThickness / 2, m_needleWidth / 2));
}

double RadialGaugeItem::fraction(double v) const
{
    const double span = m_maximum - m_minimum;
    return span != 0 ? (v - m_minimum) / span : 0;
}

double RadialGaugeItem::needleAngle() const
{
    return 180 * fraction(m_value);
}

void RadialGaugeItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    // A new scale factor: the picture is drawn again for the new device pixels.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickPaintedItem::itemChange(change, data);
}

void RadialGaugeItem::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Centred across the item; the arc's top touches the item's top edge.
    const QPointF centre(width() / 2, (height() - implicitHeight()) / 2 + m_radius + m_trackThickness / 2);
    const QRectF arc(centre.x() - m_radius, centre.y() - m_radius, 2 * m_radius, 2 * m_radius);

    // Track and bar: strokes along the centre line with round ends. Qt's angles are in
    // sixteenths of a degree, counter-clockwise from three o'clock: the arc starts at
    // nine o'clock and runs clockwise.
    QPen pen(m_trackColor, m_trackThickness, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->drawArc(arc, 180 * 16, -180 * 16);
    const double bar = std::clamp(fraction(m_value), 0.0, 1.0);
    if (bar > 0) {
        pen.setColor(m_barColor);
        painter->setPen(pen);
        painter->drawArc(arc, 180 * 16, -int(std::lround(180 * 16 * bar)));
    }

    // The needle: a narrow triangle from the pivot to the tip. Its base corners are
    // rounded into a half circle (the most an 8-wide base allows of the radius asked
    // for); the tip is only softened, as any rounding there shortens the needle.
    const double a = std::numbers::pi * fraction(m_value);
    const QPointF dir(-std::cos(a), -std::sin(a));
    const QPointF normal(-dir.y(), dir.x());
    const double half = m_needleWidth / 2;
    const double baseRadius = std::min(m_needleCornerRadius, half);
    const double tipSoftening = std::min(m_needleCornerRadius, 1.0);
    const QPointF tip = centre + dir * (m_needleLength - tipSoftening / 2);
    QPainterPath needle;
    needle.moveTo(centre + normal * baseRadius);
    needle.lineTo(tip);
    needle.lineTo(centre - normal * baseRadius);
    const double startDeg = std::atan2(-(-normal.y()), -normal.x()) * 180 / std::numbers::pi;
    needle.arcTo(QRectF(centre.x() - baseRadius, centre.y() - baseRadius, 2 * baseRadius, 2 * baseRadius), startDeg,
                 180);
    needle.closeSubpath();
    painter->setPen(QPen(m_needleColor, tipSoftening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(m_needleColor);
    painter->drawPath(needle);
}

} // namespace norvik::gauge

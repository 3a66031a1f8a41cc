#pragma once
// Norvik.Gauge: a radial gauge. A half-circle arc (180 degrees, from the left end to
// the right end over the top) over a range, with a track, a progress bar with rounded
// ends from the start of the range to the value, and a needle pivoting at the arc's
// centre. Drawn with QPainter at the window's device pixel ratio, and again whenever
// that ratio changes, so it stays crisp at any scale factor.
//
// QML:  import Norvik.Gauge
//       RadialGauge { value: 42 }       moves from the minimum to `value` in one second
//                                       along an elastic ease-out once made
//       RadialGaugeItem { value: 42 }   the dial alone, drawn at `value` at once
// Properties (RadialGaugeItem; RadialGauge has the same): value, minimum (0),
// maximum (100), radius (50, of the arc's centre line), trackThickness (10),
// trackColor, barColor, needleColor, needleLength (48), needleWidth (8, at the pivot),
// needleCornerRadius (16: how far the needle's corners are rounded, as far as its
// shape allows). A value outside the range moves the needle past the arc's ends while
// the bar stops at them (the elastic opening overshoots).

#include <QColor>
#include <QQuickPaintedItem>
#include <qqmlregistration.h>

namespace norvik::gauge {

class RadialGaugeItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(double minimum MEMBER m_minimum WRITE setMinimum NOTIFY lookChanged FINAL)
    Q_PROPERTY(double maximum MEMBER m_maximum WRITE setMaximum NOTIFY lookChanged FINAL)
    Q_PROPERTY(double radius MEMBER m_radius WRITE setRadius NOTIFY lookChanged FINAL)
    Q_PROPERTY(double trackThickness MEMBER m_trackThickness WRITE setTrackThickness NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor WRITE setTrackColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor barColor MEMBER m_barColor WRITE setBarColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor needleColor MEMBER m_needleColor WRITE setNeedleColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double needleLength MEMBER m_needleLength WRITE setNeedleLength NOTIFY lookChanged FINAL)
    Q_PROPERTY(double needleWidth MEMBER m_needleWidth WRITE setNeedleWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(
        double needleCornerRadius MEMBER m_needleCornerRadius WRITE setNeedleCornerRadius NOTIFY lookChanged FINAL)
    // Where the needle points, in degrees clockwise from the arc's left end (0 to 180
    // inside the range): for tests and screen readers.
    Q_PROPERTY(double needleAngle READ needleAngle NOTIFY valueChanged FINAL)
public:
    explicit RadialGaugeItem(QQuickItem *parent = nullptr);

    [[nodiscard]] double value() const { return m_value; }
    void setValue(double value);
    void setMinimum(double v) { setLook(m_minimum, v); }
    void setMaximum(double v) { setLook(m_maximum, v); }
    void setRadius(double v);
    void setTrackThickness(double v);
    void setTrackColor(const QColor &c) { setLook(m_trackColor, c); }
    void setBarColor(const QColor &c) { setLook(m_barColor, c); }
    void setNeedleColor(const QColor &c) { setLook(m_needleColor, c); }
    void setNeedleLength(double v) { setLook(m_needleLength, v); }
    void setNeedleWidth(double v) { setLook(m_needleWidth, v); }
    void setNeedleCornerRadius(double v) { setLook(m_needleCornerRadius, v); }
    [[nodiscard]] double needleAngle() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void valueChanged();
    void lookChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    template<typename T>
    void setLook(T &field, const T &v)
    {
        if (field == v)
            return;
        field = v;
        Q_EMIT lookChanged();
        update();
    }
    void updateImplicitSize();
    [[nodiscard]] double fraction(double v) const;

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 100;
    double m_radius = 50;
    double m_trackThickness = 10;
    QColor m_trackColor = QColor::fromRgba(0xFFDFE2EC);
    QColor m_barColor = QColor::fromRgba(0xFF183CCA);
    QColor m_needleColor = QColor::fromRgba(0xFF193663);
    double m_needleLength = 48;
    double m_needleWidth = 8;
    double m_needleCornerRadius = 16;
};

} // namespace norvik::gauge

#pragma once

#include <ui/themes/theme_values.h>

#include <QImage>
#include <QQuickItem>
#include <qqmlintegration.h>

namespace norvik {

// A decorated box: fill, border, per-corner radii and box shadows (blurred, spread,
// offset; "outer" shadows show only outside the box). Drawn as nine-patches cut from
// small cached pictures, so a box costs a few hundred bytes of texture whatever its
// size and identical boxes share one picture; the scene graph has no rounded corners
// per corner, blur or outer shadows of its own in Qt 6.4, and the software renderer
// runs no shaders.
//
// QML: color, radii ({topLeft, topRight, bottomLeft, bottomRight} or a number),
// border ({left, top, right, bottom} each {color, width}, {color, width}, or
// undefined), shadows (a list of {color, offsetX, offsetY, blurRadius, spreadRadius,
// blurStyle}). Shadows paint outside the item's bounds.
class NorvikBox : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY decorationChanged FINAL)
    Q_PROPERTY(QVariant radii READ radii WRITE setRadii NOTIFY decorationChanged FINAL)
    Q_PROPERTY(QVariant border READ border WRITE setBorder NOTIFY decorationChanged FINAL)
    Q_PROPERTY(QVariant shadows READ shadows WRITE setShadows NOTIFY decorationChanged FINAL)
public:
    explicit NorvikBox(QQuickItem *parent = nullptr);

    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &c);
    [[nodiscard]] QVariant radii() const { return theme::radiiMap(m_radii); }
    void setRadii(const QVariant &v);
    [[nodiscard]] QVariant border() const;
    void setBorder(const QVariant &v);
    [[nodiscard]] QVariant shadows() const;
    void setShadows(const QVariant &v);

    // One layer of the box drawn as a nine-patch: a rounded rectangle (the box moved by
    // an offset and grown by a spread), optionally blurred, optionally with the box's
    // own shape cut out, optionally with a border. Exposed for the label's shadows and
    // for tests.
    struct Layer
    {
        QColor color;
        theme::CornerRadii radii;
        double offsetX = 0, offsetY = 0, spread = 0, blurRadius = 0;
        bool cutOutBox = false;
        std::optional<theme::Border> border;
        theme::CornerRadii boxRadii; // the box's own corners, for the cut-out
    };
    struct Patch
    {
        QImage image;     // device pixels
        QRectF region;    // where the picture goes, relative to a box of size `forSize`
        QMarginsF slices; // fixed margins of the picture, logical pixels
        QSizeF forSize;   // the box size the picture is drawn for
        bool stretchable = true;
    };
    [[nodiscard]] static Patch renderLayer(const Layer &layer, const QSizeF &boxSize, qreal dpr);
    // Blur sigma of a blur radius, as the usual toolkits convert it.
    [[nodiscard]] static double blurSigma(double radius) { return radius > 0 ? radius * 0.57735 + 0.5 : 0; }
    static void blurAlpha(QImage &alpha8, double sigma);

Q_SIGNALS:
    void decorationChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    [[nodiscard]] QList<Layer> layers() const;

    QColor m_color = Qt::transparent;
    theme::CornerRadii m_radii;
    std::optional<theme::Border> m_border;
    QList<theme::BoxShadow> m_shadows;
    bool m_dirty = true;
};

} // namespace norvik

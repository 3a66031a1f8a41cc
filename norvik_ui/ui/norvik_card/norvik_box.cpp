/*
 * Paints a decorated rectangle into a Qt Quick scene, shadows first and the fill with its border
 * on top. Property setters and size changes set `m_dirty` and ask for a frame; `updatePaintNode`
 * then drops the old node tree and builds a new one. For each entry of `layers()` it takes a
 * picture from a cache shared by the boxes, or has `renderLayer` paint one with QPainter, and lays
 * it over the item as image nodes. Where the box is large enough, the picture shows a small box
 * with the same corners, whose middle is stretched.
 */
#include <ui/norvik_card/norvik_box.h>

#include <QCache>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace norvik {

using namespace theme;

namespace {

// Traces the outline clockwise from the top left. The tightest edge sets one factor for all four
// corners: on a box 40 wide and 100 high with radii of 30, the top edge would need 60, so the
// factor is 40 / 60 and each radius becomes 20.
QPainterPath roundedPath(const QRectF &r, const CornerRadii &radii)
{
    // Corners larger than the box are scaled down together, keeping their proportion.
    CornerRadii c = radii;
    const double w = r.width(), h = r.height();
    double scale = 1;
    const auto fit = [&](double a, double b, double len) {
        // Radii adding up to zero are left out, as they would divide by zero on an edge of
        // negative length.
        if (a + b > len && a + b > 0)
            scale = std::min(scale, len / (a + b));
    };
    fit(c.topLeft, c.topRight, w);
    fit(c.bottomLeft, c.bottomRight, w);
    fit(c.topLeft, c.bottomLeft, h);
    fit(c.topRight, c.bottomRight, h);
    // A negative radius or edge length ends up here as a negative product; the clamp makes that
    // corner square.
    c = {std::max(0.0, c.topLeft * scale), std::max(0.0, c.topRight * scale), std::max(0.0, c.bottomLeft * scale),
         std::max(0.0, c.bottomRight * scale)};

    QPainterPath p;
    p.moveTo(r.left() + c.topLeft, r.top());
    p.lineTo(r.right() - c.topRight, r.top());
    // Qt counts arc angles counter-clockwise from three o'clock: 90 is the top of the circle and
    // -90 sweeps a quarter clockwise. The rectangle bounds the full circle, hence twice the
    // radius.
    p.arcTo(QRectF(r.right() - 2 * c.topRight, r.top(), 2 * c.topRight, 2 * c.topRight), 90, -90);
    p.lineTo(r.right(), r.bottom() - c.bottomRight);
    p.arcTo(QRectF(r.right() - 2 * c.bottomRight, r.bottom() - 2 * c.bottomRight, 2 * c.bottomRight, 2 * c.bottomRight),
            0, -90);
    p.lineTo(r.left() + c.bottomLeft, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * c.bottomLeft, 2 * c.bottomLeft, 2 * c.bottomLeft), 270, -90);
    p.lineTo(r.left(), r.top() + c.topLeft);
    p.arcTo(QRectF(r.left(), r.top(), 2 * c.topLeft, 2 * c.topLeft), 180, -90);
    p.closeSubpath();
    return p;
}

// Radii of an outline running `by` outside the given one, or inside it when negative. A radius of
// 4 moved in by 6 becomes 0, not -2; a square corner moved out by 5 becomes round with radius 5.
CornerRadii grown(const CornerRadii &r, double by)
{
    return {std::max(0.0, r.topLeft + by), std::max(0.0, r.topRight + by), std::max(0.0, r.bottomLeft + by),
            std::max(0.0, r.bottomRight + by)};
}

bool uniform(const Border &b)
{
    return b.left == b.top && b.top == b.right && b.right == b.bottom;
}

// `src` and `dst` share one stride and must be separate buffers, because the sample leaving the
// window is read after its place in `dst` was written. Samples beyond the ends count as zero while
// the divisor stays the full window, so edges fade: with radius 1, the row 0 255 0 becomes 85 85
// 85.
void boxBlurPass(const uchar *src, uchar *dst, int count, int stride, int radius)
{
    // One running-sum box blur along a row or column.
    if (radius <= 0) {
        for (int i = 0; i < count; ++i)
            dst[i * stride] = src[i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? src[i * stride] : 0;
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to nearest. The sum is at most 255 times the window, so
        // the result fits a byte.
        dst[i * stride] = uchar((sum + window / 2) / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0)
            sum -= src[out * stride];
        if (in < count)
            sum += src[in * stride];
    }
}

// A field of the layer that changes its pixels must be part of the key, or boxes that look
// different would share a picture. The box size goes in only with `exact`; `updatePaintNode`
// passes false, so lookalikes of different sizes get the same key.
QString layerKey(const NorvikBox::Layer &l, const QSizeF &size, qreal dpr, bool exact)
{
    QString key;
    QDebug d(&key);
    d.nospace() << l.color.rgba() << l.radii.topLeft << ',' << l.radii.topRight << ',' << l.radii.bottomLeft << ','
                << l.radii.bottomRight << '|' << l.offsetX << ',' << l.offsetY << ',' << l.spread << ',' << l.blurRadius
                << ',' << l.cutOutBox << '|' << l.boxRadii.topLeft << ',' << l.boxRadii.topRight << ','
                << l.boxRadii.bottomLeft << ',' << l.boxRadii.bottomRight << '|' << dpr;
    if (l.border) {
        for (const BorderSide *s : {&l.border->left, &l.border->top, &l.border->right, &l.border->bottom})
            d << s->color.rgba() << '/' << s->width << ';';
    }
    if (exact)
        d << "|exact" << size.width() << 'x' << size.height();
    return key;
}

// The limit counts bytes, as the insertion passes the image size as cost. The cache owns its
// entries and may delete them on a later insertion, so callers copy a patch instead of keeping the
// pointer.
QCache<QString, NorvikBox::Patch> &patchCache()
{
    // Pictures of a few kilobytes each; identical boxes share one.
    static QCache<QString, NorvikBox::Patch> cache(8 * 1024 * 1024);
    return cache;
}

} // namespace

NorvikBox::NorvikBox(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call `updatePaintNode`.
    setFlag(ItemHasContents, true);
}

void NorvikBox::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    m_color = c;
    // Both steps are needed: `update()` schedules the call to `updatePaintNode`, and the flag
    // stops it from handing back the old node.
    m_dirty = true;
    update();
    Q_EMIT decorationChanged();
}

void NorvikBox::setRadii(const QVariant &v)
{
    // A value that does not parse resets the corners to default radii instead of keeping the
    // former ones.
    const CornerRadii r = parseRadii(v).value_or(CornerRadii{});
    if (r == m_radii)
        return;
    m_radii = r;
    m_dirty = true;
    update();
    Q_EMIT decorationChanged();
}

QVariant NorvikBox::border() const
{
    return toVariant(m_border);
}

void NorvikBox::setBorder(const QVariant &v)
{
    const auto b = parseBorder(v);
    if (b == m_border)
        return;
    m_border = b;
    m_dirty = true;
    update();
    Q_EMIT decorationChanged();
}

QVariant NorvikBox::shadows() const
{
    return toVariant(std::optional(m_shadows));
}

void NorvikBox::setShadows(const QVariant &v)
{
    // A value that does not parse leaves the box without shadows.
    const QList<BoxShadow> s = parseBoxShadows(v).value_or(QList<BoxShadow>{});
    if (s == m_shadows)
        return;
    m_shadows = s;
    m_dirty = true;
    update();
    Q_EMIT decorationChanged();
}

void NorvikBox::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The nodes use item coordinates, so a mere move leaves them valid.
    if (newGeometry.size() != oldGeometry.size()) {
        m_dirty = true;
        update();
    }
}

// Works in place on an image of one byte per pixel, with sigma in that image's pixels. For sigma 4
// the ideal box width is sqrt(65), about 8.06, so the widths are 7 and 9; `mIdeal` is 1.5, `m`
// rounds to 2, and the passes use radii 3, 3 and 4.
void NorvikBox::blurAlpha(QImage &img, double sigma)
{
    if (sigma <= 0 || img.isNull())
        return;
    // Three box blurs approximate a Gaussian of this sigma.
    const int boxes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / boxes + 1);
    int wl = int(std::floor(ideal));
    // A box needs an odd width to have a centre pixel; an even one would shift the picture.
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - boxes * wl * wl - 4 * boxes * wl - 3 * boxes) / (-4 * wl - 4);
    const int m = int(std::lround(mIdeal));
    QImage tmp(img.size(), QImage::Format_Alpha8);
    const int w = img.width(), h = img.height();
    for (int pass = 0; pass < boxes; ++pass) {
        const int radius = ((pass < m ? wl : wu) - 1) / 2;
        for (int y = 0; y < h; ++y)
            boxBlurPass(img.constScanLine(y), tmp.scanLine(y), w, 1, radius);
        const qsizetype stride = img.bytesPerLine();
        // Columns of both images are walked with the stride of `img`, so `tmp` has to keep the
        // same size and depth.
        for (int x = 0; x < w; ++x)
            boxBlurPass(tmp.constBits() + x, img.bits() + x, h, int(stride), radius);
    }
}

NorvikBox::Patch NorvikBox::renderLayer(const Layer &l, const QSizeF &boxSize, qreal dpr)
{
    const double sigma = blurSigma(l.blurRadius);
    // A Gaussian has all but faded three sigmas out. A blur radius of 10 gives sigma 6.27 and a
    // pad of 19.
    const double pad = std::ceil(3 * sigma);
    const double s = l.spread;
    const CornerRadii sr = grown(l.radii, s);
    const double bw = [&] {
        if (!l.border)
            return 0.0;
        return std::max({l.border->left.width, l.border->top.width, l.border->right.width, l.border->bottom.width});
    }();
    // Distances from the picture's edges to the straight parts of both the layer's
    // shape and the box's shape: the nine-patch stretches only there.
    const double left = pad
                        + std::max({std::max(sr.topLeft, sr.bottomLeft),
                                    std::max(l.boxRadii.topLeft, l.boxRadii.bottomLeft) + s - l.offsetX, bw})
                        + 1;
    // The box's corner is measured from the edge of the moved shape, so a positive x offset adds
    // to the distance on the right and takes from it on the left.
    const double right = pad
                         + std::max({std::max(sr.topRight, sr.bottomRight),
                                     std::max(l.boxRadii.topRight, l.boxRadii.bottomRight) + s + l.offsetX, bw})
                         + 1;
    const double top = pad
                       + std::max({std::max(sr.topLeft, sr.topRight),
                                   std::max(l.boxRadii.topLeft, l.boxRadii.topRight) + s - l.offsetY, bw})
                       + 1;
    const double bottom = pad
                          + std::max({std::max(sr.bottomLeft, sr.bottomRight),
                                      std::max(l.boxRadii.bottomLeft, l.boxRadii.bottomRight) + s + l.offsetY, bw})
                          + 1;
    const double centre = 2;
    // The box size this picture stands for; a smaller real box gets a picture of its own.
    QSizeF canonical(std::ceil(left + centre + right - 2 * s - 2 * pad),
                     std::ceil(top + centre + bottom - 2 * s - 2 * pad));
    canonical = canonical.expandedTo(QSizeF(1, 1));
    Patch patch;
    // With radius 8 and no shadow or border, both margins are 9 and the middle 2, so the canonical
    // box is 20 by 20. A box 300 wide and 40 high can use that picture; for one 12 wide this
    // function paints the real size.
    patch.stretchable = boxSize.width() >= canonical.width() && boxSize.height() >= canonical.height();
    const QSizeF size = patch.stretchable ? canonical : boxSize;
    patch.forSize = size;

    const QRectF box(0, 0, size.width(), size.height());
    const QRectF shape = box.adjusted(-s, -s, s, s).translated(l.offsetX, l.offsetY);
    patch.region = shape.adjusted(-pad, -pad, pad, pad);
    patch.slices = QMarginsF(left, top, right, bottom);
    // A negative spread can leave nothing to paint: a 10 pixel box with spread -6 and no blur
    // comes to -2. The image stays null and `updatePaintNode` skips the layer.
    if (patch.region.width() <= 0 || patch.region.height() <= 0)
        return patch;

    const QSize px(int(std::ceil(patch.region.width() * dpr)), int(std::ceil(patch.region.height() * dpr)));
    const QPointF origin = -patch.region.topLeft();
    if (sigma > 0) {
        QImage mask(px, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing);
            // Scaling before translating keeps the origin and the paths in logical pixels.
            p.scale(dpr, dpr);
            p.translate(origin);
            p.fillPath(roundedPath(shape, sr), Qt::black);
        }
        // The mask is in device pixels, so sigma is scaled too. The painter above has to be
        // finished before its image is changed here.
        blurAlpha(mask, sigma * dpr);
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(l.color);
        {
            QPainter p(&img);
            // Keeps the flat colour in proportion to the mask's alpha, so a translucent shadow
            // colour is weakened further by the blur.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.drawImage(0, 0, mask);
        }
        patch.image = img;
    } else {
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.translate(origin);
        const QPainterPath path = roundedPath(shape, sr);
        p.fillPath(path, l.color);
        if (l.border && bw > 0) {
            if (uniform(*l.border)) {
                // The line lies inside the box, like the fill's edge.
                const double w = l.border->top.width;
                if (w > 0 && l.border->top.color.alpha() > 0) {
                    p.setPen(QPen(l.border->top.color, w));
                    p.setBrush(Qt::NoBrush);
                    // A pen straddles its path, so the path moves in by half the width: a border
                    // of 2 on radius 8 follows radius 7, one pixel in, and covers pixels 0 to 2.
                    p.drawPath(roundedPath(shape.adjusted(w / 2, w / 2, -w / 2, -w / 2), grown(sr, -w / 2)));
                }
            } else {
                // Sides of different colours or widths are drawn as straight strips.
                const Border &b = *l.border;
                p.fillRect(QRectF(shape.left(), shape.top(), shape.width(), b.top.width), b.top.color);
                p.fillRect(QRectF(shape.left(), shape.bottom() - b.bottom.width, shape.width(), b.bottom.width),
                           b.bottom.color);
                // Painted after the top and bottom strips, so the left and right colours lie over
                // them at the corners.
                p.fillRect(QRectF(shape.left(), shape.top(), b.left.width, shape.height()), b.left.color);
                p.fillRect(QRectF(shape.right() - b.right.width, shape.top(), b.right.width, shape.height()),
                           b.right.color);
            }
        }
        patch.image = img;
    }
    // Done after the blur so that the cut keeps a sharp edge. It follows `box`, not the moved and
    // grown `shape`; in Clear mode the black is ignored and just the coverage counts.
    if (l.cutOutBox) {
        QPainter p(&patch.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.scale(dpr, dpr);
        p.translate(origin);
        p.fillPath(roundedPath(box, l.boxRadii), Qt::black);
    }
    // Set last, because a painter opened on an image with a ratio scales by it on its own, and the
    // painters above already scale by `dpr`.
    patch.image.setDevicePixelRatio(dpr);
    return patch;
}

// The order is the painting order: shadows as listed, then the fill above them.
QList<NorvikBox::Layer> NorvikBox::layers() const
{
    QList<Layer> out;
    for (const BoxShadow &s : m_shadows) {
        if (s.color.alpha() == 0 || s.blurStyle == BlurStyle::Inner)
            continue; // inner shadows are not drawn by the kit
        Layer l;
        l.color = s.color;
        l.radii = m_radii;
        l.boxRadii = m_radii;
        l.offsetX = s.offsetX;
        l.offsetY = s.offsetY;
        l.spread = s.spreadRadius;
        l.blurRadius = s.blurRadius;
        // Other styles keep the shadow under the box as well, where a translucent fill lets it
        // show through.
        l.cutOutBox = s.blurStyle == BlurStyle::Outer;
        out.append(l);
    }
    const bool hasBorder = m_border
                           && (m_border->left.width > 0 || m_border->top.width > 0 || m_border->right.width > 0
                               || m_border->bottom.width > 0);
    // A transparent fill still needs a layer when there is a border to carry.
    if (m_color.alpha() > 0 || hasBorder) {
        Layer l;
        l.color = m_color;
        l.radii = m_radii;
        l.boxRadii = m_radii;
        l.border = m_border;
        out.append(l);
    }
    return out;
}

QSGNode *NorvikBox::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (!m_dirty && old)
        return old;
    m_dirty = false;
    // Deleting the root also frees its image nodes and the textures they own. From here on `old`
    // must not be returned.
    delete old;
    const QSizeF size(width(), height());
    // With no node kept, the next call arrives with `old` null and builds again even though
    // `m_dirty` is now false.
    if (size.isEmpty() || !window())
        return nullptr;
    const qreal dpr = window()->effectiveDevicePixelRatio();
    // Every cell is drawn at one device pixel per picture pixel across its stretch, and its
    // content does not change along it: smoothing adds nothing but a fraction of a pixel.
    // The software renderer smooths a scaled picture pixel by pixel (most of the time of a
    // window-wide box), the others in the sampler, where both kinds of filtering cost alike
    // and one kind for every picture keeps the number of shader variants down.
    const QSGTexture::Filtering filtering =
        window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software ? QSGTexture::Nearest
                                                                                       : QSGTexture::Linear;
    auto *root = new QSGNode;
    for (const Layer &l : layers()) {
        const QString key = layerKey(l, size, dpr, false);
        Patch patch;
        if (Patch *cached = patchCache().object(key); cached && cached->stretchable) {
            patch = *cached;
        } else {
            patch = renderLayer(l, size, dpr);
            if (patch.stretchable) {
                // The cache gets a copy of its own, since it may delete an entry at once when the
                // cost exceeds its limit; the local `patch` stays usable.
                patchCache().insert(key, new Patch(patch),
                                    int(std::min<qsizetype>(patch.image.sizeInBytes(), INT_MAX)));
            }
        }
        if (patch.image.isNull())
            continue;
        QSGTexture *texture = window()->createTextureFromImage(patch.image);
        // The region is relative to the box's top left, so the extra size goes to the right and
        // bottom edges. For a 20 by 20 picture on a 300 by 40 box, `dx` is 280 and `dy` 20; with
        // margins of 9 the columns break at 0, 9, 291 and 300.
        const double dx = size.width() - patch.forSize.width();
        const double dy = size.height() - patch.forSize.height();
        const QRectF target = patch.region.adjusted(0, 0, dx, dy);
        const QRectF src(QPointF(0, 0), QSizeF(patch.image.size()));
        // Columns and rows of the nine-patch, in logical and in device pixels.
        const double xs[] = {target.left(), target.left() + patch.slices.left(), target.right() - patch.slices.right(),
                             target.right()};
        const double ys[] = {target.top(), target.top() + patch.slices.top(), target.bottom() - patch.slices.bottom(),
                             target.bottom()};
        // The same 20 pixel picture at a ratio of 2 is 40 pixels wide and breaks at 0, 18, 22 and
        // 40.
        const double sxs[] = {0, patch.slices.left() * dpr, src.width() - patch.slices.right() * dpr, src.width()};
        const double sys[] = {0, patch.slices.top() * dpr, src.height() - patch.slices.bottom() * dpr, src.height()};
        bool first = true;
        const int cells = patch.stretchable ? 3 : 1;
        for (int row = 0; row < cells; ++row) {
            for (int col = 0; col < cells; ++col) {
                QRectF t, s;
                if (cells == 1) {
                    t = target;
                    s = src;
                } else {
                    t = QRectF(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
                    s = QRectF(QPointF(sxs[col], sys[row]), QPointF(sxs[col + 1], sys[row + 1]));
                }
                if (t.width() <= 0 || t.height() <= 0 || s.width() <= 0 || s.height() <= 0)
                    continue;
                QSGImageNode *node = window()->createImageNode();
                node->setTexture(texture);
                // The cells share one texture, so a single node may own it, or it would be deleted
                // twice. `first` is cleared only once a node exists, so a skipped cell does not
                // lose the ownership.
                node->setOwnsTexture(first);
                first = false;
                node->setRect(t);
                node->setSourceRect(s);
                node->setFiltering(filtering);
                root->appendChildNode(node);
            }
        }
        // No cell took the texture, so nothing else would free it.
        if (first)
            delete texture;
    }
    return root;
}

} // namespace norvik

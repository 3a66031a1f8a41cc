/*
 * Turns a text and its look into one picture and shows that picture as a texture. Setters store a
 * value, lay the text out again if its shape can change, and call changed(), which marks the
 * picture stale and asks for a polish. updatePolish() renders the picture and updatePaintNode()
 * uploads and drops it. Sizes travel separately: relayout() publishes the natural size as the
 * implicit size, and geometryChange() adapts the implicit height when a narrower width makes the
 * text wrap. The unwrapped layout passes from relayout() to the next renderImage() that needs no
 * wrapping, which uses it up.
 */
#include <ui/norvik_button/norvik_outlined_label.h>

#include <ui/norvik_card/norvik_box.h>

#include <QCache>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRawFont>
#include <QSGImageNode>
#include <QTextLayout>

#include <cmath>

namespace norvik {

namespace {

struct Laid
{
    std::unique_ptr<QTextLayout> layout;
    QSizeF size;
};

// Lays the text out; with a finite width narrower than the text it wraps.
Laid layoutText(const QString &text, const QFont &font, double wrapWidth)
{
    Laid out;
    QString t = text;
    // QTextLayout does not break lines at '\n'; it needs the Unicode line separator. Without this,
    // a text of two lines would run on as one.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.layout = std::make_unique<QTextLayout>(t, font);
    QTextOption option;
    // A wrapWidth of 0 means no wrapping. Otherwise a word wider than the whole line may break
    // inside, so that long words still fit.
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    out.layout->setCacheEnabled(true);
    out.layout->beginLayout();
    double y = 0, w = 0;
    for (;;) {
        QTextLine line = out.layout->createLine();
        if (!line.isValid())
            break;
        // A line is laid out only once it has a width; unwrapped text gets all it needs.
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e7);
        line.setPosition(QPointF(0, y));
        y += line.height();
        w = std::max(w, line.naturalTextWidth());
    }
    out.layout->endLayout();
    // Keeps the height of one line for an empty text, so the label does not collapse while it has
    // nothing to show.
    if (text.isEmpty())
        y = QFontMetricsF(font).height();
    // Rounded up to whole units, so a label given its own implicit width has room for its longest
    // line: 71.3 becomes 72.
    out.size = QSizeF(std::ceil(w), std::ceil(y));
    return out;
}

// Colour fonts (emoji) have no outline to stroke, and asking their engine for glyph
// paths leaves it unable to draw colour glyphs afterwards, in this label and in
// every other text of the process. Their glyphs keep only the filled copy.
bool isColourFont(const QRawFont &raw)
{
    static QHash<QString, bool> known;
    // The size is left out of the key because the font tables are the same at every size. The
    // table has no lock, so calls must stay on one thread.
    const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName();
    auto it = known.constFind(key);
    if (it == known.cend()) {
        // CBLC and sbix hold bitmap glyphs and COLR layered colour glyphs; one of the three is
        // enough to count as a colour font.
        const bool colour =
            !raw.fontTable("CBLC").isEmpty() || !raw.fontTable("COLR").isEmpty() || !raw.fontTable("sbix").isEmpty();
        it = known.insert(key, colour);
    }
    return *it;
}

// Glyph outlines are asked of the font engine once per font and glyph: loading an
// outline runs the font's hinting program, which otherwise dominates drawing a page
// of labels.
QPainterPath glyphPath(const QRawFont &raw, quint32 glyph)
{
    // Each path has the default cost of 1, so the limit is 20000 glyphs; beyond it the least
    // recently used go first. Like the table above, it has no lock.
    static QCache<QString, QPainterPath> cache(20000);
    // Pixel size and weight belong in the key, unlike in isColourFont(), because both change the
    // outline.
    const QString key = raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|')
                        + QString::number(raw.pixelSize()) + QLatin1Char('|') + QString::number(raw.weight())
                        + QLatin1Char('|') + QString::number(glyph);
    if (QPainterPath *p = cache.object(key))
        return *p;
    auto *p = new QPainterPath(raw.pathForGlyph(glyph));
    // Copied before insert(), because from then on the cache owns the pointer and may delete it.
    // The copy shares its data, so it costs little.
    const QPainterPath copy = *p;
    cache.insert(key, p);
    return copy;
}

} // namespace

NorvikOutlinedLabel::NorvikOutlinedLabel(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // Laid out once its text and font are known: a layout of the empty default text
    // would load a font engine that the label may never use.
}

void NorvikOutlinedLabel::componentComplete()
{
    QQuickItem::componentComplete();
    ensureLaidOut();
}

void NorvikOutlinedLabel::ensureLaidOut()
{
    // Lets callers ask for a valid m_natural at any time without paying for a second layout.
    if (!m_laidOut)
        relayout();
}

QFont NorvikOutlinedLabel::font() const
{
    QFont f;
    // QFont takes whole pixels of at least 1, so a size of 14.6 is drawn at 15 while fontSize
    // still reads 14.6.
    f.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    // QFont accepts weights from 1 to 1000. The clamp is applied here alone, so fontWeight reads
    // back as it was set.
    f.setWeight(QFont::Weight(std::clamp(m_fontWeight, 1, 1000)));
    return f;
}

void NorvikOutlinedLabel::setText(const QString &t)
{
    if (t == m_text)
        return;
    m_text = t;
    relayout();
    changed();
    Q_EMIT textChanged();
}

void NorvikOutlinedLabel::setColor(const QColor &c)
{
    if (c == m_color)
        return;
    // A colour does not move any glyph, so the picture is redrawn without a new layout.
    m_color = c;
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setOutlineColor(const QColor &c)
{
    if (c == m_outlineColor)
        return;
    m_outlineColor = c;
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setOutlineWidth(qreal w)
{
    // Normalised before the comparison: NaN differs even from itself and would otherwise count as
    // a change on every call. Negative and non-finite widths become 0, which draws no outline.
    w = std::isfinite(w) ? std::max<qreal>(0, w) : 0;
    if (w == m_outlineWidth)
        return;
    m_outlineWidth = w;
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setFontSize(qreal s)
{
    // A non-finite size falls back to 16; others are held to 1 to 1000, so 0.2 becomes 1.
    s = std::isfinite(s) ? std::clamp<qreal>(s, 1, 1000) : 16;
    if (s == m_fontSize)
        return;
    m_fontSize = s;
    relayout();
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setFontWeight(int w)
{
    if (w == m_fontWeight)
        return;
    m_fontWeight = w;
    relayout();
    changed();
    Q_EMIT styleChanged();
}

QVariant NorvikOutlinedLabel::textShadows() const
{
    return theme::toVariant(std::optional(m_shadows));
}

void NorvikOutlinedLabel::setTextShadows(const QVariant &v)
{
    // If the parser gives no result, the label ends up with no shadows rather than keeping its old
    // ones.
    const auto s = theme::parseTextShadows(v).value_or(QList<theme::TextShadow>{});
    if (s == m_shadows)
        return;
    m_shadows = s;
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setTextAlign(const QString &a)
{
    if (a == m_textAlign)
        return;
    // Alignment only shifts finished lines in renderImage(), so the layout stays valid.
    m_textAlign = a;
    changed();
    Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::setAll(const QString &text, const QColor &color, const QColor &outlineColor,
                                 qreal outlineWidth, qreal fontSize, int fontWeight,
                                 const QList<theme::TextShadow> &shadows, const QString &textAlign)
{
    // The same normalising as in the single setters, so both ways of setting a value compare and
    // store alike.
    outlineWidth = std::isfinite(outlineWidth) ? std::max<qreal>(0, outlineWidth) : 0;
    fontSize = std::isfinite(fontSize) ? std::clamp<qreal>(fontSize, 1, 1000) : 16;
    const bool textDiffers = text != m_text;
    const bool fontDiffers = fontSize != m_fontSize || fontWeight != m_fontWeight;
    const bool styleDiffers = fontDiffers || color != m_color || outlineColor != m_outlineColor
                              || outlineWidth != m_outlineWidth || shadows != m_shadows || textAlign != m_textAlign;
    if (!textDiffers && !styleDiffers) {
        // Even with nothing to change, a label created from C++ may not have been laid out yet, as
        // componentComplete() is called only for items created by QML.
        ensureLaidOut();
        return;
    }
    m_text = text;
    m_color = color;
    m_outlineColor = outlineColor;
    m_outlineWidth = outlineWidth;
    m_fontSize = fontSize;
    m_fontWeight = fontWeight;
    m_shadows = shadows;
    m_textAlign = textAlign;
    // A change of colour, outline, shadows or alignment alone skips the layout.
    if (textDiffers || fontDiffers || !m_laidOut)
        relayout();
    changed();
    // The signals come after every member is stored and the layout is done, so a handler never
    // sees half of the new look.
    if (textDiffers)
        Q_EMIT textChanged();
    if (styleDiffers)
        Q_EMIT styleChanged();
}

void NorvikOutlinedLabel::relayout()
{
    // While QML still sets its properties, the layout waits for componentComplete().
    if (!isComponentComplete()) {
        m_laidOut = false;
        return;
    }
    // Set before setImplicitSize() below, which can call geometryChange() at once; ensureLaidOut()
    // there would otherwise start this method again.
    m_laidOut = true;
    // Always laid out unwrapped, whatever the current width: m_natural is the measure by which the
    // other methods decide whether to wrap.
    Laid laid = layoutText(m_text, font(), 0);
    m_natural = laid.size;
    m_naturalLayout = std::move(laid.layout);
    setImplicitSize(m_natural.width(), m_natural.height());
}

void NorvikOutlinedLabel::changed()
{
    // Several changes before the next polish are drawn as one, because each just clears the flag
    // again.
    m_imageReady = false;
    polish();
}

void NorvikOutlinedLabel::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) {
        // The comparison below needs m_natural for the present text and font.
        ensureLaidOut();
        // A width narrower than the text wraps it: the label grows downwards.
        const double w = newGeometry.width();
        // Half a unit of tolerance keeps rounding from wrapping a text that fits: at a natural
        // width of 80, a width of 79.6 stays on one line and 79.4 wraps. renderImage() uses the
        // same test; the two must agree, or the height would not match the drawn lines.
        const bool wrap = w > 0 && w + 0.5 < m_natural.width();
        setImplicitHeight(wrap ? layoutText(m_text, font(), w).size.height() : m_natural.height());
    }
    // A mere move keeps the picture.
    if (newGeometry.size() != oldGeometry.size())
        changed();
}

double NorvikOutlinedLabel::margin() const
{
    // Half of the stroke lies outside the contour. For a shadow, the offset plus three sigmas
    // covers nearly all of its blur. An outline of 0.8 without shadows gives ceil(0.4) + 1 = 2.
    double m = m_outlineWidth / 2;
    for (const auto &s : m_shadows) {
        m = std::max(m, std::max(std::abs(s.offsetX), std::abs(s.offsetY)) + 3 * NorvikBox::blurSigma(s.blurRadius));
    }
    return std::ceil(m) + 1;
}

QImage NorvikOutlinedLabel::renderImage(qreal dpr, QPointF *topLeft) const
{
    const double w = width() > 0 ? width() : m_natural.width();
    // Narrower than the text: wrap, and let the lines grow downwards.
    const bool wrap = w + 0.5 < m_natural.width();
    Laid laid;
    if (!wrap && m_naturalLayout) {
        // Moved out although the method is const, as the member is mutable. A second call before
        // the next relayout() finds it empty and lays the text out again, with the same result.
        laid.layout = std::move(m_naturalLayout);
        laid.size = m_natural;
    } else {
        laid = layoutText(m_text, font(), wrap ? w : 0);
    }
    const double h = std::max(height(), laid.size.height());
    const double m = margin();
    if (topLeft)
        *topLeft = QPointF(-m, -m);
    // The margin is added on both sides before scaling: a text of 50 by 20 with margin 2 at dpr
    // 1.5 needs 81 by 36 pixels.
    QImage img(QSize(int(std::ceil((w + 2 * m) * dpr)), int(std::ceil((h + 2 * m) * dpr))),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (m_text.isEmpty() || img.isNull())
        return img;

    // Where each line starts, by the alignment (start = left for the kit's texts).
    QList<QPointF> origins;
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const QTextLine line = laid.layout->lineAt(i);
        double x = 0;
        const double free = w - line.naturalTextWidth();
        if (m_textAlign == QLatin1String("center"))
            x = free / 2;
        else if (m_textAlign == QLatin1String("right") || m_textAlign == QLatin1String("end"))
            x = free;
        // Only the margin goes into y, because the line's own y from layoutText() is added when it
        // is drawn and is already in its glyph positions. Values such as "justify" leave x at 0,
        // the left edge.
        origins.append(QPointF(m + x - line.x(), m));
    }
    const auto drawText = [&](QPainter &p, const QColor &color, QPointF shift) {
        p.setPen(color);
        for (int i = 0; i < laid.layout->lineCount(); ++i)
            laid.layout->lineAt(i).draw(&p, origins[i] + shift);
    };

    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on drawing is in item units; the painter turns them into device pixels.
    p.scale(dpr, dpr);

    // Below: the outline copy, a stroke of the glyph contours, no shadows.
    if (m_outlineWidth > 0 && m_outlineColor.alpha() > 0) {
        // The glyphs of all lines go into one path and are stroked once, so a translucent outline
        // is not blended twice where neighbours overlap.
        QPainterPath path;
        for (int i = 0; i < laid.layout->lineCount(); ++i) {
            const QTextLine line = laid.layout->lineAt(i);
            for (const QGlyphRun &run : line.glyphRuns()) {
                const QRawFont raw = run.rawFont();
                if (isColourFont(raw))
                    continue;
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g)
                    path.addPath(glyphPath(raw, glyphs[g]).translated(positions[g] + origins[i]));
            }
        }
        // The pen is centred on the contour, so its inner half is later covered by the filled
        // copy: a width of 0.8 shows as 0.4.
        p.strokePath(path, QPen(m_outlineColor, m_outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    // Above: the shadows, then the filled copy (colour glyphs such as emoji keep
    // their own colours).
    for (const auto &s : m_shadows) {
        const double sigma = NorvikBox::blurSigma(s.blurRadius);
        // Without blur the shadow is simply a shifted copy, and the three extra pictures below are
        // not needed.
        if (sigma <= 0) {
            drawText(p, s.color, QPointF(s.offsetX, s.offsetY));
            continue;
        }
        // As large as the final picture and with the shadow's offset already in it, so it later
        // lands at 0, 0.
        QImage mask(img.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        {
            QPainter mp(&mask);
            mp.setRenderHint(QPainter::TextAntialiasing);
            mp.scale(dpr, dpr);
            drawText(mp, Qt::black, QPointF(s.offsetX, s.offsetY));
        }
        QImage alpha = mask.convertToFormat(QImage::Format_Alpha8);
        // The mask is in device pixels, so sigma is scaled too; otherwise the shadow would look
        // sharper on a dense screen.
        NorvikBox::blurAlpha(alpha, sigma * dpr);
        QImage tinted(img.size(), QImage::Format_ARGB32_Premultiplied);
        tinted.fill(s.color);
        {
            QPainter tp(&tinted);
            // Keeps the colour in proportion to the mask: a shadow colour of alpha 0.5 under a
            // mask value of 0.4 ends at 0.2.
            tp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            tp.drawImage(0, 0, alpha);
        }
        p.save();
        // The tinted picture is already in device pixels and must not be scaled again.
        p.resetTransform();
        p.drawImage(0, 0, tinted);
        p.restore();
    }
    drawText(p, m_color, QPointF(0, 0));
    return img;
}

void NorvikOutlinedLabel::updatePolish()
{
    // Without a window there is no pixel ratio to draw for.
    if (m_imageReady || !window())
        return;
    ensureLaidOut();
    m_image = renderImage(window()->effectiveDevicePixelRatio(), &m_imageAt);
    // Set after drawing: renderImage() scales its painter itself, and a ratio already on the image
    // would scale it twice.
    m_image.setDevicePixelRatio(window()->effectiveDevicePixelRatio());
    m_imageReady = true;
    update();
}

QSGNode *NorvikOutlinedLabel::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // The picture was uploaded earlier and dropped, so the existing node still shows the right
    // texture.
    if (m_image.isNull())
        return old; // nothing new to show
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node) {
        node = window()->createImageNode();
        // The node deletes its old texture when it gets a new one, so repeated changes do not pile
        // textures up.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(window()->createTextureFromImage(m_image));
    const qreal dpr = m_image.devicePixelRatio();
    // Back from pixels to item units: 81 by 36 pixels at 1.5 cover 54 by 24, starting at minus the
    // margin.
    node->setRect(QRectF(m_imageAt, QSizeF(m_image.width() / dpr, m_image.height() / dpr)));
    node->setSourceRect(QRectF(0, 0, m_image.width(), m_image.height()));
    // The texture holds the pixels now; the label keeps nothing else.
    m_image = QImage();
    return node;
}

} // namespace norvik

#pragma once

#include <ui/themes/theme_values.h>

#include <QImage>
#include <QQuickItem>
#include <QTextLayout>
#include <qqmlintegration.h>

#include <memory>

namespace norvik {

// A text whose glyphs carry a thin stroked outline under the filled glyphs, with
// optional text shadows. Labels appear by the thousand (every caption of every card
// is one), so this is one scene-graph item with one texture: the text is laid out
// once when it changes, drawn into a picture in the GUI thread at polish time and
// uploaded; the layout is not kept afterwards.
//
// QML: text, color, outlineColor, outlineWidth, fontSize (pixels), fontWeight
// (100..900), textShadows (list of {color, offsetX, offsetY, blurRadius}), textAlign
// ("left" | "right" | "center" | "justify" | "start" | "end" | ""). Its implicit size
// is the text's; given a narrower width it wraps at word boundaries. The outline and
// the shadows paint outside the bounds, as the glyph outline would.
class NorvikOutlinedLabel : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY styleChanged FINAL)
    Q_PROPERTY(qreal outlineWidth READ outlineWidth WRITE setOutlineWidth NOTIFY styleChanged FINAL)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY styleChanged FINAL)
    Q_PROPERTY(int fontWeight READ fontWeight WRITE setFontWeight NOTIFY styleChanged FINAL)
    Q_PROPERTY(QVariant textShadows READ textShadows WRITE setTextShadows NOTIFY styleChanged FINAL)
    Q_PROPERTY(QString textAlign READ textAlign WRITE setTextAlign NOTIFY styleChanged FINAL)
public:
    explicit NorvikOutlinedLabel(QQuickItem *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    void setText(const QString &t);
    [[nodiscard]] QColor color() const { return m_color; }
    void setColor(const QColor &c);
    [[nodiscard]] QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &c);
    [[nodiscard]] qreal outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(qreal w);
    [[nodiscard]] qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal s);
    [[nodiscard]] int fontWeight() const { return m_fontWeight; }
    void setFontWeight(int w);
    [[nodiscard]] QVariant textShadows() const;
    void setTextShadows(const QVariant &v);
    [[nodiscard]] QString textAlign() const { return m_textAlign; }
    void setTextAlign(const QString &a);

    // Sets the text and the whole look at once, laying the text out only once (the
    // button sets every value of its label together).
    void setAll(const QString &text, const QColor &color, const QColor &outlineColor, qreal outlineWidth,
                qreal fontSize, int fontWeight, const QList<theme::TextShadow> &shadows, const QString &textAlign);

    [[nodiscard]] QFont font() const;
    // The picture the label shows, in device pixels at `dpr`, with the margin that
    // holds the outline and the shadows; for tests and tools.
    [[nodiscard]] QImage renderImage(qreal dpr, QPointF *topLeft = nullptr) const;

Q_SIGNALS:
    void textChanged();
    void styleChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void updatePolish() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void componentComplete() override;

private:
    void relayout();
    void ensureLaidOut();
    void changed();
    [[nodiscard]] double margin() const;

    QString m_text;
    QColor m_color = Qt::white;
    QColor m_outlineColor = Qt::transparent;
    qreal m_outlineWidth = 0.8;
    qreal m_fontSize = 16;
    int m_fontWeight = 600;
    QList<theme::TextShadow> m_shadows;
    QString m_textAlign;
    QSizeF m_natural;
    // The unwrapped layout of the last relayout, kept until the next image is drawn:
    // shaping the text again for it costs as much as the first time (and, for colour
    // emoji, decoding their pictures again).
    mutable std::unique_ptr<QTextLayout> m_naturalLayout;
    bool m_laidOut = false;

    QImage m_image;    // waiting to be uploaded
    QPointF m_imageAt; // its top-left corner in item coordinates
    bool m_imageReady = false;
};

} // namespace norvik

#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <qqmlintegration.h>

class QNetworkReply;

namespace norvik {

// A picture cut to the oval of the item, scaled to cover it, or (fillMode Natural) at its
// natural size, centred on the item, where only the part inside the oval shows. Loads "qrc:" and
// "file:" sources at once and "https:" (and "http:") sources through the QML
// engine's network access, decoding at the size it is shown. Decoded pictures are
// shared between items showing the same source at the same size, so a page full of
// identical avatars decodes one. A source that fails leaves the item empty (status
// Error); nothing is reported otherwise.
//
// Limits, so that no source can take the memory or hold up the window: a picture of
// more than kMaxBytes (a web reply is cut off as soon as it says or shows that it is
// larger), or of more than kMaxPixels once decoded, fails; a file source must be a
// regular file (not a device, a pipe or a folder), which is looked at without waiting
// for it.
class NorvikOvalImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged FINAL)
    // The size the picture is drawn at before the oval cuts it; empty without a picture.
    Q_PROPERTY(QSizeF paintedSize READ paintedSize NOTIFY paintedSizeChanged FINAL)
    Q_PROPERTY(qint64 maxBytes READ maxBytes CONSTANT FINAL)
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)
    enum FillMode { Cover, Natural };
    Q_ENUM(FillMode)

    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    static constexpr qint64 kMaxPixels = 4096LL * 4096;

    explicit NorvikOvalImage(QQuickItem *parent = nullptr);
    ~NorvikOvalImage() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] static qint64 maxBytes() { return kMaxBytes; }
    [[nodiscard]] FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    [[nodiscard]] QSizeF paintedSize() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();
    void fillModeChanged();
    void paintedSizeChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void setStatus(Status s);
    void dropReply();
    void failReply(); // a web reply over the limit: stopped, and the picture fails
    void finish(const QByteArray &data);
    void setImage(const QImage &image, const QSize &natural);
    void paintNatural(QPainter *painter);
    [[nodiscard]] QSize pixelSize() const;
    [[nodiscard]] QRectF pictureRect() const;
    [[nodiscard]] QString cacheKey() const;

    QUrl m_source;
    Status m_status = Null;
    FillMode m_fillMode = Cover;
    QImage m_image;      // for Natural, the part of the picture over the item
    QSize m_naturalSize; // of the whole picture, for Natural
    QPointer<QNetworkReply> m_reply;
};

} // namespace norvik

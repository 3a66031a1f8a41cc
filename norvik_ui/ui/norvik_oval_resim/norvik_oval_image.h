#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <qqmlintegration.h>

class QNetworkReply;

namespace norvik {

// A picture cut to the oval of the item, scaled to cover it. Loads "qrc:" and
// "file:" sources at once and "https:" (and "http:") sources through the QML
// engine's network access, decoding at the size it is shown. Decoded pictures are
// shared between items showing the same source at the same size, so a page full of
// identical avatars decodes one. A source that fails leaves the item empty (status
// Error); nothing is reported otherwise.
class NorvikOvalImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged FINAL)
public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit NorvikOvalImage(QQuickItem *parent = nullptr);
    ~NorvikOvalImage() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    [[nodiscard]] Status status() const { return m_status; }

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void load();
    void setStatus(Status s);
    void dropReply();
    void finish(const QByteArray &data);
    [[nodiscard]] QSize pixelSize() const;
    [[nodiscard]] QString cacheKey() const;

    QUrl m_source;
    Status m_status = Null;
    QImage m_image;
    QPointer<QNetworkReply> m_reply;
};

} // namespace norvik

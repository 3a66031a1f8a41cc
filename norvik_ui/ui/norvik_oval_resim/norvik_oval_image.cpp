#include "norvik_oval_image.h"

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>
#include <utility>

namespace norvik {

namespace {

QCache<QString, QImage> &pictureCache()
{
    static QCache<QString, QImage> cache(32 * 1024 * 1024);
    return cache;
}

// Decodes at the size shown, cropped to cover it (the picture's middle is kept).
QImage decodeCover(const QByteArray &data, const QSize &target)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !target.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        reader.setScaledSize(full.scaled(target, Qt::KeepAspectRatioByExpanding));
    }
    QImage img = reader.read();
    if (img.isNull() || target.isEmpty())
        return img;
    img = img.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((img.width() - target.width()) / 2, (img.height() - target.height()) / 2, target.width(),
                     target.height());
    return img.copy(crop).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

NorvikOvalImage::NorvikOvalImage(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

NorvikOvalImage::~NorvikOvalImage()
{
    dropReply();
}

void NorvikOvalImage::dropReply()
{
    QNetworkReply *old = std::exchange(m_reply, nullptr);
    if (!old)
        return;
    // Disconnected first: aborting reports the reply finished at once, and neither a
    // picture being destroyed nor one loading a new source may take that as its error.
    old->disconnect(this);
    // A failed reply has reported its failure already; aborting it again makes Qt warn.
    if (old->error() == QNetworkReply::NoError)
        old->abort();
    old->deleteLater();
}

void NorvikOvalImage::setSource(const QUrl &url)
{
    if (url == m_source)
        return;
    m_source = url;
    Q_EMIT sourceChanged();
    if (isComponentComplete())
        load();
}

void NorvikOvalImage::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    load();
}

void NorvikOvalImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The oval grows and shrinks in animation; the picture is decoded again once it
    // is bigger than the one we hold, and otherwise scaled while painting.
    if (isComponentComplete() && m_status == Ready && !m_image.isNull()
        && (pixelSize().width() > m_image.width() || pixelSize().height() > m_image.height()))
        load();
}

QSize NorvikOvalImage::pixelSize() const
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
}

QString NorvikOvalImage::cacheKey() const
{
    const QSize s = pixelSize();
    return m_source.toString() + QLatin1Char('@') + QString::number(s.width()) + QLatin1Char('x')
        + QString::number(s.height());
}

void NorvikOvalImage::setStatus(Status s)
{
    if (s == m_status)
        return;
    m_status = s;
    Q_EMIT statusChanged();
}

void NorvikOvalImage::load()
{
    dropReply();
    m_image = QImage();
    update();
    if (m_source.isEmpty() || !m_source.isValid()) {
        setStatus(Null);
        return;
    }
    if (QImage *cached = pictureCache().object(cacheKey())) {
        m_image = *cached;
        setStatus(Ready);
        return;
    }
    const QString scheme = m_source.scheme();
    if (scheme == QLatin1String("qrc") || scheme == QLatin1String("file")) {
        const QString path = scheme == QLatin1String("qrc") ? QLatin1Char(':') + m_source.path()
                                                            : m_source.toLocalFile();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            setStatus(Error);
            return;
        }
        finish(file.readAll());
        return;
    }
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) {
        QQmlEngine *engine = qmlEngine(this);
        QNetworkAccessManager *nam = engine ? engine->networkAccessManager() : nullptr;
        if (!nam) {
            setStatus(Error);
            return;
        }
        setStatus(Loading);
        QNetworkRequest request(m_source);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = nam->get(request);
        QNetworkReply *reply = m_reply;
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply != m_reply)
                return;
            m_reply = nullptr;
            if (reply->error() != QNetworkReply::NoError) {
                setStatus(Error);
                return;
            }
            finish(reply->readAll());
        });
        return;
    }
    setStatus(Error);
}

void NorvikOvalImage::finish(const QByteArray &data)
{
    const QImage img = decodeCover(data, pixelSize());
    if (img.isNull()) {
        setStatus(Error);
        return;
    }
    m_image = img;
    pictureCache().insert(cacheKey(), new QImage(img), int(std::min<qsizetype>(img.sizeInBytes(), INT_MAX)));
    update();
    setStatus(Ready);
}

void NorvikOvalImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // A brush of the picture filling an antialiased ellipse gives a smooth edge,
    // which a clip path would not.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QBrush brush(m_image);
    QTransform t;
    t.scale(width() / m_image.width(), height() / m_image.height());
    brush.setTransform(t);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}

} // namespace norvik

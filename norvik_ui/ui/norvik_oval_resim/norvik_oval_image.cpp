#include <ui/norvik_oval_resim/norvik_oval_image.h>

#include <QBuffer>
#include <QCache>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>
#include <optional>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace norvik {

namespace {

struct Decoded
{
    QImage image;
    QSize natural; // of the whole picture
};

QCache<QString, Decoded> &pictureCache()
{
    static QCache<QString, Decoded> cache(32 * 1024 * 1024);
    return cache;
}

// Where a picture of size `natural` lies at its natural size, centred on an item of
// `item` logical pixels; whole pixels, so that it is drawn sharp.
QRect naturalRect(const QSize &natural, const QSizeF &item)
{
    return {int(std::floor((item.width() - natural.width()) / 2)),
            int(std::floor((item.height() - natural.height()) / 2)), natural.width(), natural.height()};
}

// Decodes the part of the picture that lies over an item of `item` logical pixels when
// the picture is centred on it at its natural size: a large photo costs only that part.
Decoded decodeNatural(const QByteArray &data, const QSizeF &item)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QSize full = reader.size();
    if (full.isValid() && qint64(full.width()) * full.height() > NorvikOvalImage::kMaxPixels)
        return {};
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const bool plain = reader.transformation() == QImageIOHandler::TransformationNone;
    if (turned)
        full.transpose();
    // The part of a picture of size `whole` over the item, in the picture's coordinates.
    const auto over = [&item](const QSize &whole) {
        const QRect at = naturalRect(whole, item);
        const QRect area(QPoint(0, 0), QSizeF(std::ceil(item.width()), std::ceil(item.height())).toSize());
        return at.intersected(area).translated(-at.topLeft());
    };
    QRect visible;
    if (full.isValid()) {
        visible = over(full);
        // The region is given in the file's own orientation, so only a plain picture is cut
        // while decoding; a turned one is cut once turned.
        if (plain && !visible.isEmpty())
            reader.setClipRect(visible);
    }
    QImage img = reader.read();
    if (img.isNull())
        return {};
    if (!full.isValid()) {
        full = img.size();
        visible = over(full);
    }
    if (!plain || img.size() != visible.size())
        img = visible.isEmpty() ? QImage() : img.copy(visible);
    if (img.isNull())
        return {QImage(), full}; // nothing of it over the item
    return {img.convertToFormat(QImage::Format_ARGB32_Premultiplied), full};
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
    // A small file can claim a huge picture; refuse it before it is decoded.
    if (full.isValid() && qint64(full.width()) * full.height() > NorvikOvalImage::kMaxPixels)
        return {};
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

// The content of a local picture file, or nothing when it is not a regular file, is too
// large or cannot be read. A pipe opened for reading would wait for a writer, and a
// device may never end: neither is read, and the open itself does not wait.
std::optional<QByteArray> readPictureFile(const QString &path)
{
#ifdef Q_OS_UNIX
    // Looked at before it is opened, so that nothing but a regular file is ever opened;
    // and again once open, in case the name was given to something else meanwhile.
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {};
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > NorvikOvalImage::kMaxBytes)
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > NorvikOvalImage::kMaxBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    // Read no further than the limit, should the file grow meanwhile.
    const QByteArray data = file.read(NorvikOvalImage::kMaxBytes + 1);
    if (data.size() > NorvikOvalImage::kMaxBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
#else
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > NorvikOvalImage::kMaxBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.read(NorvikOvalImage::kMaxBytes + 1);
    if (data.size() > NorvikOvalImage::kMaxBytes)
        return std::nullopt;
    return data;
#endif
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

void NorvikOvalImage::failReply()
{
    dropReply();
    setStatus(Error);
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
    if (!isComponentComplete() || m_status != Ready)
        return;
    // At natural size, what shows of the picture depends on the item's size itself.
    if (m_fillMode == Natural) {
        if (newGeometry.size() != oldGeometry.size())
            load();
        return;
    }
    if (!m_image.isNull() && (pixelSize().width() > m_image.width() || pixelSize().height() > m_image.height()))
        load();
}

QSize NorvikOvalImage::pixelSize() const
{
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
}

QString NorvikOvalImage::cacheKey() const
{
    const QSize s = m_fillMode == Natural ? QSizeF(std::ceil(width()), std::ceil(height())).toSize() : pixelSize();
    return (m_fillMode == Natural ? QStringLiteral("natural:") : QString()) + m_source.toString() + QLatin1Char('@')
           + QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height());
}

void NorvikOvalImage::setFillMode(FillMode mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    if (isComponentComplete())
        load();
}

QSizeF NorvikOvalImage::paintedSize() const
{
    if (m_status != Ready)
        return {};
    return m_fillMode == Natural ? QSizeF(m_naturalSize) : size();
}

QRectF NorvikOvalImage::pictureRect() const
{
    return m_fillMode == Natural ? QRectF(naturalRect(m_naturalSize, size())) : QRectF(0, 0, width(), height());
}

void NorvikOvalImage::setImage(const QImage &image, const QSize &natural)
{
    const QSizeF before = paintedSize();
    m_image = image;
    m_naturalSize = natural;
    update();
    if (paintedSize() != before)
        Q_EMIT paintedSizeChanged();
}

void NorvikOvalImage::setStatus(Status s)
{
    if (s == m_status)
        return;
    const QSizeF before = paintedSize();
    m_status = s;
    Q_EMIT statusChanged();
    if (paintedSize() != before)
        Q_EMIT paintedSizeChanged();
}

void NorvikOvalImage::load()
{
    dropReply();
    setImage({}, {});
    if (m_source.isEmpty() || !m_source.isValid()) {
        setStatus(Null);
        return;
    }
    if (Decoded *cached = pictureCache().object(cacheKey())) {
        setImage(cached->image, cached->natural);
        setStatus(Ready);
        return;
    }
    const QString scheme = m_source.scheme();
    if (scheme == QLatin1String("qrc")) {
        QFile file(QLatin1Char(':') + m_source.path());
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) {
            setStatus(Error);
            return;
        }
        finish(file.readAll());
        return;
    }
    if (scheme == QLatin1String("file")) {
        const std::optional<QByteArray> data = readPictureFile(m_source.toLocalFile());
        if (!data) {
            setStatus(Error);
            return;
        }
        finish(*data);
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
        // Over the limit is known from the announced length or from what has come so far;
        // either way the rest is not read.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (reply == m_reply && length.isValid() && length.toLongLong() > kMaxBytes)
                failReply();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
            if (reply == m_reply && received > kMaxBytes)
                failReply();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            if (reply != m_reply)
                return;
            m_reply = nullptr;
            if (reply->error() != QNetworkReply::NoError) {
                setStatus(Error);
                return;
            }
            finish(reply->read(kMaxBytes + 1));
        });
        return;
    }
    setStatus(Error);
}

void NorvikOvalImage::finish(const QByteArray &data)
{
    Decoded decoded;
    if (data.size() <= kMaxBytes)
        decoded = m_fillMode == Natural ? decodeNatural(data, size()) : Decoded{decodeCover(data, pixelSize()), {}};
    // A natural-size picture wholly off the item decodes to nothing but is no failure.
    if (decoded.image.isNull() && decoded.natural.isEmpty()) {
        setStatus(Error);
        return;
    }
    const qsizetype cost = std::max<qsizetype>(1, decoded.image.sizeInBytes());
    pictureCache().insert(cacheKey(), new Decoded(decoded), int(std::min<qsizetype>(cost, INT_MAX)));
    setImage(decoded.image, decoded.natural);
    setStatus(Ready);
}

void NorvikOvalImage::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_fillMode == Natural) {
        paintNatural(painter);
        return;
    }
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

void NorvikOvalImage::paintNatural(QPainter *painter)
{
    // Only the part over the item was kept; it is drawn one to one where it lies, and
    // only inside the oval, whose edge stays smooth.
    const QRectF visible = pictureRect().intersected(QRectF(0, 0, width(), height()));
    QPainterPath oval;
    oval.addEllipse(QRectF(0, 0, width(), height()));
    QPainterPath picture;
    picture.addRect(QRectF(visible.topLeft(), QSizeF(m_image.size())));
    painter->setRenderHint(QPainter::Antialiasing);
    QBrush brush(m_image);
    brush.setTransform(QTransform::fromTranslate(visible.left(), visible.top()));
    painter->fillPath(oval.intersected(picture), brush);
}

} // namespace norvik

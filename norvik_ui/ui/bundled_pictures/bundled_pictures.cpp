#include <ui/bundled_pictures/bundled_pictures.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

#include <climits>

namespace norvik {

Q_LOGGING_CATEGORY(lcBundledPictures, "norvik.pictures")

namespace {

// Sets `reader` to Qt's reader of the file's own format: with its format detection on, it
// would first ask every image-format plugin whether it reads it.
void readOwnFormat(QImageReader &reader, QFile &file)
{
    reader.setDevice(&file);
    reader.setFormat(QFileInfo(file.fileName()).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

QSize pictureSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader;
    readOwnFormat(reader, file);
    return reader.size();
}

// `picture` fitted into `requested` with its proportions kept; a dimension of 0 or less
// in `requested` follows the other one. Invalid when nothing is asked.
QSize fitted(QSize picture, QSize requested)
{
    if (picture.isEmpty() || (requested.width() <= 0 && requested.height() <= 0))
        return {};
    if (requested.width() <= 0)
        requested.setWidth(INT_MAX);
    if (requested.height() <= 0)
        requested.setHeight(INT_MAX);
    return picture.scaled(requested, Qt::KeepAspectRatio);
}

// "name@2x.png" beside "name.png".
QString twinOf(const QString &path)
{
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    return dot > slash ? path.left(dot) + QStringLiteral("@2x") + path.mid(dot) : path + QStringLiteral("@2x");
}

} // namespace

BundledPictures::BundledPictures() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage BundledPictures::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QString path = QStringLiteral(":/") + id;
    if (const QString twin = twinOf(path);
        (requestedSize.width() > 0 || requestedSize.height() > 0) && QFile::exists(twin)) {
        const QSize own = pictureSize(path);
        const QSize asked = fitted(own, requestedSize);
        if (asked.isValid() && (asked.width() > own.width() || asked.height() > own.height()))
            path = twin;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBundledPictures) << "no bundled picture" << id;
        return {};
    }
    QImageReader reader;
    readOwnFormat(reader, file);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcBundledPictures) << "bundled picture" << id << "could not be read:" << reader.errorString();
        return {};
    }
    if (size)
        *size = image.size();
    const QSize target = fitted(image.size(), requestedSize);
    if (target.isValid() && (target.width() < image.width() || target.height() < image.height()))
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace norvik

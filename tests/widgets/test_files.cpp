// TestFiles { } gives a test local sources of kinds a picture must not be read from:
// a picture file padded to a given size, and a named pipe, with a watch that tells
// whether anybody opened the pipe for reading (which would have held up the window
// until a writer came; the watch plays that writer, so a test never hangs).
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TestFiles : public QObject
{
    Q_OBJECT
public:
    ~TestFiles() override
    {
        m_stop = true;
        if (m_watch) {
            m_watch->wait();
            delete m_watch;
        }
    }

    // A red 4 x 4 PNG followed by zeros up to `bytes`: a decodable picture of that size.
    Q_INVOKABLE QString pictureFile(double bytes)
    {
        QImage img(4, 4, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        data.resize(std::max<qsizetype>(qsizetype(bytes), data.size()), '\0');
        const QString path = m_dir.filePath(QStringLiteral("resim-%1.png").arg(++m_count));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            return {};
        return path;
    }

    // A red picture of `width` x `height`; `turned`: a JPEG stored so, whose EXIF
    // orientation turns it a quarter (shown `height` x `width`).
    Q_INVOKABLE QString redPicture(int width, int height, bool turned)
    {
        QImage img(width, height, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = m_dir.filePath(QStringLiteral("kirmizi-%1.%2").arg(++m_count).arg(turned ? "jpg" : "png"));
        QImageWriter writer(path);
        if (turned)
            writer.setTransformation(QImageIOHandler::TransformationRotate90);
        return writer.write(img) ? path : QString();
    }

    // A named pipe nobody writes to, watched for 2 s.
    Q_INVOKABLE QString fifo()
    {
        const QString path = m_dir.filePath(QStringLiteral("boru-%1").arg(++m_count));
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return {};
        m_opened = false;
        if (m_watch) {
            m_watch->wait();
            delete m_watch;
        }
        const QByteArray name = QFile::encodeName(path);
        m_watch = QThread::create([this, name] {
            for (int i = 0; i < 200 && !m_stop; ++i) {
                // Opening the writing end without waiting succeeds only while a reader has it open.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd); // the reader gets the end of the file and goes on
                    return;
                }
                QThread::msleep(10);
            }
        });
        m_watch->start();
        return path;
    }
    Q_INVOKABLE bool fifoOpened() const { return m_opened; }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    QThread *m_watch = nullptr;
    std::atomic_bool m_opened{false};
    std::atomic_bool m_stop{false};
};

void registerTestFiles()
{
    qmlRegisterType<TestFiles>("Norvik.TestSupport", 1, 0, "TestFiles");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTestFiles)

#include "test_files.moc"

// FakeWeb { } in a test file makes the QML engine's network access answer requests to
// https://resim.test/<colour>.png with a 4 x 4 PNG of that colour after a short
// delay, and with 404 for anything else on that host. https://resim.test/buyuk/<n>
// answers a red 4 x 4 PNG padded with zeros to n bytes, announced in Content-Length
// and sent in pieces of 64 KiB; https://resim.test/buyuk-uzunluksuz/<n> the same
// without Content-Length. sentOfLastLarge() tells how much of the last one was sent.
#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQmlParserStatus>
#include <QTimer>

namespace {

// Makes requests to one test host end inside the process. At application start FakeWeb is
// registered as a QML type; creating one installs FakeNamFactory on its engine, whose managers
// answer that host with a FakeReply and pass other hosts to Qt's own network code. A FakeReply
// builds its whole body at once but releases it from timers: these move m_available forward, and
// readData follows with m_pos. Two static counters outlive the replies, so a test can read them
// through FakeWeb after a reply is gone.
QByteArray pngOf(const QColor &colour)
{
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return data;
}

class FakeReply : public QNetworkReply
{
public:
    static inline int alive = 0;
    static inline qint64 sentOfLastLarge = 0;

    FakeReply(const QNetworkRequest &request, QObject *parent) : QNetworkReply(parent)
    {
        ++alive;
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        // QIODevice refuses reads on a device that is not open, so this must precede the first
        // readyRead.
        open(QIODevice::ReadOnly);
        const QString path = request.url().path();
        // "/red.png" gives the name "red"; "/buyuk/200000" gives the name "200000" and, below, the
        // folder "buyuk", so the same last part serves as colour or as byte count.
        const QString name = path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
        const QColor colour = QColor::fromString(name);
        const QString folder = path.section(QLatin1Char('/'), 1, 1);
        if (folder == QLatin1String("buyuk") || folder == QLatin1String("buyuk-uzunluksuz")) {
            streamLarge(name.toLongLong(), folder == QLatin1String("buyuk"));
            return;
        }
        if (colour.isValid()) {
            m_data = pngOf(colour);
            m_available = m_data.size();
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        } else {
            setError(ContentNotFoundError, QStringLiteral("not found"));
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 404);
        }
        // The delay lets the caller connect to the reply before any signal goes out. An abort
        // within these 50 ms has already reported the end, hence the check: finished must not come
        // twice.
        QTimer::singleShot(50, this, [this] {
            if (isFinished())
                return;
            if (error() != NoError)
                Q_EMIT errorOccurred(error());
            // Set before the signals, so that a slot asking isFinished() already sees the end.
            setFinished(true);
            Q_EMIT readyRead();
            Q_EMIT finished();
        });
    }
    ~FakeReply() override { --alive; }
    // As Qt's own replies do: an abort reports the cancellation and the end at once.
    void abort() override
    {
        // Stopped first, so no further piece follows the cancellation.
        m_pieces.stop();
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        setFinished(true);
        close();
        Q_EMIT errorOccurred(OperationCanceledError);
        Q_EMIT finished();
    }
    // QIODevice may have pulled bytes into its own buffer: they have moved m_pos but nobody has
    // read them yet, so the base class's count is added.
    qint64 bytesAvailable() const override { return m_available - m_pos + QIODevice::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min<qint64>(maxSize, m_available - m_pos);
        // 0 means nothing for now, more to come; -1 means the end. An empty 404 body gives -1 at
        // once.
        if (n <= 0)
            return m_pos >= m_data.size() ? -1 : 0;
        memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    void streamLarge(qint64 size, bool announced)
    {
        m_data = pngOf(Qt::red);
        // A size below the PNG's own length, or a name that is no number (read as 0), leaves the
        // PNG whole.
        m_data.resize(std::max<qint64>(size, m_data.size()), '\0');
        sentOfLastLarge = 0;
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
        if (announced)
            setHeader(QNetworkRequest::ContentLengthHeader, m_data.size());
        // Still inside the constructor here, where nobody can be connected yet; the event loop
        // delivers it later.
        QTimer::singleShot(0, this, [this] { Q_EMIT metaDataChanged(); });
        m_pieces.setInterval(5);
        connect(&m_pieces, &QTimer::timeout, this, [this] {
            // For 200000 bytes the ticks reach 65536, 131072, 196608 and 200000, and the fourth
            // ends the reply.
            m_available = std::min<qint64>(m_data.size(), m_available + 64 * 1024);
            // Noted before the signals, so if a slot aborts, the count stays at the piece that
            // made it do so.
            sentOfLastLarge = m_available;
            Q_EMIT downloadProgress(m_available, m_data.size());
            Q_EMIT readyRead();
            if (m_available == m_data.size()) {
                m_pieces.stop();
                setFinished(true);
                Q_EMIT finished();
            }
        });
        m_pieces.start();
    }

    QByteArray m_data;
    qint64 m_available = 0; // sent so far
    // Bytes handed out by readData; stays between 0 and m_available.
    qint64 m_pos = 0;
    QTimer m_pieces;
};

class FakeNam : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *body) override
    {
        // The operation and body are ignored for this host: whatever was asked is answered as a
        // GET.
        if (request.url().host() == QLatin1String("resim.test"))
            return new FakeReply(request, this);
        return QNetworkAccessManager::createRequest(op, request, body);
    }
};

class FakeNamFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new FakeNam(parent); }
};

class FakeWeb : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
public:
    // Replies not yet deleted, of every fake request.
    Q_INVOKABLE int liveReplies() const { return FakeReply::alive; }
    Q_INVOKABLE double sentOfLastLarge() const { return double(FakeReply::sentOfLastLarge); }
    void classBegin() override
    {
        // The engine does not take ownership of its factory, so a static one outlives the engines
        // that use it. Several FakeWeb objects in one engine find it already set.
        static FakeNamFactory factory;
        if (QQmlEngine *engine = qmlEngine(this); engine && engine->networkAccessManagerFactory() != &factory)
            engine->setNetworkAccessManagerFactory(&factory);
    }
    void componentComplete() override {}
};

void registerFakeWeb()
{
    qmlRegisterType<FakeWeb>("Norvik.TestSupport", 1, 0, "FakeWeb");
}

} // namespace

// Runs when the application object is constructed, so the type is known before a test's QML is
// loaded, without a call from main.
Q_COREAPP_STARTUP_FUNCTION(registerFakeWeb)

#include "fake_web.moc"

#pragma once
// A TLS server that answers with whatever bytes a test writes, for answers no HTTP
// library would send: a second reply after a body, broken framing, a body without end.
// It records which connection each request came on. Runs on the test's event loop.

#include <QFile>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <functional>

class RawHttpsServer : public QObject
{
public:
    // Writes the answer to a request for `path` on `socket`.
    using Answer = std::function<void(QSslSocket *socket, const QByteArray &path)>;
    struct Request
    {
        int connection = 0; // counted from 1 in the order they were accepted
        QByteArray path;
    };

    ~RawHttpsServer() override
    {
        // The sockets report their end as they go: not to a half-destroyed server.
        for (const QPointer<QSslSocket> &socket : std::as_const(m_sockets)) {
            if (socket)
                QObject::disconnect(socket, nullptr, this, nullptr);
        }
    }

    // Empty once it listens on 127.0.0.1 with the development certificate.
    QString start()
    {
        const QString dir = QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/");
        QFile cert(dir + QStringLiteral("server.pem"));
        QFile key(dir + QStringLiteral("server.key"));
        if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
            return QStringLiteral("the development certificate is missing");
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(cert.readAll()));
        const QSslKey privateKey(key.readAll(), QSsl::Ec);
        if (privateKey.isNull())
            return QStringLiteral("the development server key cannot be read");
        config.setPrivateKey(privateKey);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        // The updater asks for HTTP/2 first; this server speaks HTTP/1.1 only.
        config.setAllowedNextProtocols({QByteArrayLiteral("http/1.1")});
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto *socket = qobject_cast<QSslSocket *>(m_server.nextPendingConnection())) {
                const int connection = ++m_connections;
                m_sockets.append(socket);
                QObject::connect(socket, &QSslSocket::readyRead, this,
                                 [this, socket, connection] { read(socket, connection); });
                QObject::connect(socket, &QSslSocket::disconnected, this, [this, socket] {
                    m_buffers.remove(socket);
                    socket->deleteLater();
                });
                read(socket, connection);
            }
        });
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            return m_server.errorString();
        return {};
    }

    [[nodiscard]] QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort()); }
    void answer(const QByteArray &path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    [[nodiscard]] const QList<Request> &requests() const { return m_requests; }

private:
    void read(QSslSocket *socket, int connection)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
            const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
            buffer.remove(0, end + 4);
            m_requests.append({connection, path});
            if (const Answer answer = m_answers.value(path))
                answer(socket, path);
            else
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }

    QSslServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QSslSocket *, QByteArray> m_buffers;
    QList<Request> m_requests;
    QList<QPointer<QSslSocket>> m_sockets;
    int m_connections = 0;
};

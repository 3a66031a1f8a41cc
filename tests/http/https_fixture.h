/*
 * Runs a node HTTPS server as a child process and lets a test tell it what to reply and ask it
 * what it received. start() has to succeed first: it reads the server's address from the child's
 * standard output, and url() and the control calls build on that address. script(), received() and
 * reset() go through control(), which blocks in a local event loop until the reply is in or the
 * time is up. The child ends with stop(), which the destructor calls as well.
 */
#pragma once
// Starts tests/support/https_fixture/server.js on 127.0.0.1 with the development
// certificate and talks to its control endpoints through an access manager of its own
// (not the client under test), verifying TLS against the test authority like the client.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

#include <nlohmann/json.hpp>

class HttpsFixture
{
public:
    using Json = nlohmann::json;

    ~HttpsFixture() { stop(); }

    // Returns an empty text on success, otherwise why it failed. The development
    // certificate unless another is given (then the control endpoints are not reachable).
    QString start(QString cert = {}, QString key = {})
    {
        const QString src = QStringLiteral(NORVIK_SOURCE_DIR);
        // The two paths belong together: without `cert`, a `key` that was passed is replaced too.
        if (cert.isEmpty()) {
            cert = src + QStringLiteral("/.dev-certs/server.pem");
            key = src + QStringLiteral("/.dev-certs/server.key");
        }
        m_process.setProgram(QStringLiteral("node"));
        m_process.setArguments({src + QStringLiteral("/tests/support/https_fixture/server.js"),
                                QStringLiteral("--cert"), cert, QStringLiteral("--key"), key});
        // The server's error output goes straight to the test's own, while standard output stays
        // readable here for the address line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("node could not be started: ") + m_process.errorString();
        QByteArray line;
        QElapsedTimer timer;
        timer.start();
        // The line may arrive in pieces, so they are gathered up to the newline. If the time runs
        // out with nothing printed, the prefix check below reports it.
        while (!line.contains('\n') && timer.elapsed() < 15000) {
            // A false result may just mean 500 ms of silence; only together with a process that is
            // no longer running does it mean the server has ended.
            if (!m_process.waitForReadyRead(500) && m_process.state() != QProcess::Running)
                return QStringLiteral("the fixture server ended at once");
            line += m_process.readAllStandardOutput();
        }
        const QByteArray prefix = "listening on ";
        if (!line.startsWith(prefix))
            return QStringLiteral("unexpected fixture output: ") + QString::fromUtf8(line);
        m_url = QString::fromUtf8(line.mid(prefix.size()).trimmed());
        return {};
    }

    // Does nothing when no process runs, so the destructor may follow an explicit call or a failed
    // start().
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel(); // the server ends with its standard input
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    [[nodiscard]] QString url() const { return m_url; }

    // The result of the exchange is dropped, so a script that did not get through shows only in
    // the test's later checks.
    void script(const QString &path, Json replies)
    {
        control("POST", QStringLiteral("/__fixture/script"), Json{{"path", path.toStdString()}, {"replies", replies}});
    }
    [[nodiscard]] Json received() { return control("GET", QStringLiteral("/__fixture/received"), nullptr); }
    void reset() { control("POST", QStringLiteral("/__fixture/reset"), Json::object()); }

    // A loopback address where nothing listens.
    static QString unreachableUrl()
    {
        // Port 0 lets the system pick a free port, and closing the probe gives it up again.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("https://127.0.0.1:%1").arg(port);
    }

private:
    Json control(const QByteArray &verb, const QString &path, const Json &body)
    {
        QNetworkRequest request(QUrl(m_url + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // A null body, as received() passes, is sent as no bytes at all instead of the text
        // "null".
        QNetworkReply *reply = m_nam.sendCustomRequest(
            request, verb, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // With the loop as its context the timer is dropped when the loop goes out of scope, so a
        // late shot cannot reach a dead object.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        const QByteArray text = reply->readAll();
        // After the 10 s limit the reply is unfinished but may still hold NoError, hence both
        // conditions.
        const bool ok = reply->isFinished() && reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        if (!ok)
            return Json();
        // Without exceptions, a reply that is not JSON comes back as a discarded value.
        return Json::parse(text.toStdString(), nullptr, false);
    }

    QProcess m_process;
    QString m_url;
    QNetworkAccessManager m_nam;
};

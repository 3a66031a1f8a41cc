#pragma once
// Runs fixture.js (a real Socket.IO server, npm socket.io) over HTTPS on 127.0.0.1 and
// reads what it reports. Needs node on PATH and `npm ci --prefix tests/support/socketio`
// (the test targets' build does it).

#include <json/json.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <functional>
#include <optional>

// Compares two JSON values by their text, so key order counts too (and QCOMPARE does not
// try the JSON type's implicit conversions).
#define QCOMPARE_JSON(actual, expected) QCOMPARE(::norvik::Json(actual).dump(), ::norvik::Json(expected).dump())

namespace norvik::test {

struct SocketIoFixtureOptions
{
    int pingInterval = 25000;
    int pingTimeout = 20000;
    QString certDir = QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs");
};

class SocketIoFixture
{
public:
    using Options = SocketIoFixtureOptions;

    SocketIoFixture() = default;
    SocketIoFixture(const SocketIoFixture &) = delete;
    SocketIoFixture &operator=(const SocketIoFixture &) = delete;
    ~SocketIoFixture() { stop(); }

    static QString directory() { return QStringLiteral(NORVIK_SOURCE_DIR "/tests/support/socketio"); }

    // Starts the server (port 0: any free port) and waits until it listens. On failure
    // `error()` says why.
    bool start(int port = 0, Options options = {})
    {
        stop();
        m_options = options;
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            return fail(QStringLiteral("node is not on PATH"));
        if (!QDir(directory() + QStringLiteral("/node_modules/socket.io")).exists())
            return fail(QStringLiteral("run: npm ci --prefix tests/support/socketio"));
        m_process = new QProcess;
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(m_process, &QProcess::readyReadStandardOutput, m_process, [this] { readReports(); });
        m_process->start(node, {directory() + QStringLiteral("/fixture.js"), QStringLiteral("--cert"),
                                options.certDir + QStringLiteral("/server.pem"), QStringLiteral("--key"),
                                options.certDir + QStringLiteral("/server.key"), QStringLiteral("--port"),
                                QString::number(port), QStringLiteral("--ping-interval"),
                                QString::number(options.pingInterval), QStringLiteral("--ping-timeout"),
                                QString::number(options.pingTimeout)});
        if (!m_process->waitForStarted(10000))
            return fail(QStringLiteral("node did not start: ") + m_process->errorString());
        const auto listening = waitFor([](const Json &r) { return r.value("type", "") == "listening"; });
        if (!listening)
            return fail(QStringLiteral("the fixture server did not report listening"));
        m_port = (*listening)["port"].get<int>();
        return true;
    }

    // Ends the server process at once (as a crash or a restart of the machine would).
    void stop()
    {
        if (!m_process)
            return;
        QObject::disconnect(m_process, nullptr, nullptr, nullptr);
        m_process->kill();
        m_process->waitForFinished(5000);
        delete m_process;
        m_process = nullptr;
    }

    // A new server process on the same port; earlier reports are kept.
    bool restart()
    {
        stop();
        const int port = m_port;
        for (int i = 0; i < 50; ++i) { // the old socket may linger for a moment
            if (start(port, m_options))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QUrl url() const { return QUrl(QStringLiteral("https://localhost:%1").arg(m_port)); }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] const QList<Json> &reports() const { return m_reports; }

    void send(const Json &command)
    {
        if (!m_process)
            return;
        m_process->write(QByteArray::fromStdString(command.dump() + "\n"));
    }

    // Sends a command and waits until the server has run it.
    bool command(Json command)
    {
        const int tag = ++m_tag;
        command["tag"] = tag;
        send(command);
        return waitFor([tag](const Json &r) { return r.value("type", "") == "done" && r.value("tag", -1) == tag; })
            .has_value();
    }

    // The first report from index `from` on that satisfies `pred`, waiting for it if needed.
    std::optional<Json> waitFor(const std::function<bool(const Json &)> &pred, int timeoutMs = 20000,
                                qsizetype from = 0)
    {
        QDeadlineTimer deadline(timeoutMs);
        qsizetype checked = from;
        for (;;) {
            for (; checked < m_reports.size(); ++checked) {
                if (pred(m_reports.at(checked)))
                    return m_reports.at(checked);
            }
            if (deadline.hasExpired())
                return std::nullopt;
            if (m_process && m_process->state() == QProcess::NotRunning) {
                readReports();
                if (checked == m_reports.size())
                    return std::nullopt; // the server is gone: nothing more will come
                continue;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (m_process)
                m_process->waitForReadyRead(10);
            readReports();
        }
    }

    [[nodiscard]] QList<Json> reportsOfType(const std::string &type, qsizetype from = 0) const
    {
        QList<Json> out;
        for (qsizetype i = from; i < m_reports.size(); ++i) {
            if (m_reports.at(i).value("type", "") == type)
                out.append(m_reports.at(i));
        }
        return out;
    }

    static std::function<bool(const Json &)> isType(const std::string &type)
    {
        return [type](const Json &r) { return r.value("type", "") == type; };
    }
    static std::function<bool(const Json &)> isEvent(const std::string &name)
    {
        return [name](const Json &r) { return r.value("type", "") == "event" && r.value("name", "") == name; };
    }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    void readReports()
    {
        if (!m_process)
            return;
        m_pending += m_process->readAllStandardOutput();
        qsizetype nl;
        while ((nl = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(nl);
            m_pending.remove(0, nl + 1);
            Json report = Json::parse(line.toStdString(), nullptr, false);
            if (!report.is_discarded())
                m_reports.append(std::move(report));
        }
    }

    QProcess *m_process = nullptr;
    Options m_options;
    QByteArray m_pending;
    QList<Json> m_reports;
    QString m_error;
    int m_port = 0;
    int m_tag = 0;
};

} // namespace norvik::test

#pragma once
// Starts the development server (dev_server/src/main.js) on a free port with a fresh data
// folder and the development certificate, for tests that talk to the real counterpart.
// Its standard output is collected line by line: with --log-requests each request
// arrives as "istek METHOD PATH" and each form as "govde {...}".

#include "device_announcing_middleware.h"
#include "norvik_core_service.h"
#include "norvik_core_steps.h"
#include "trusted_authority.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace norvik::test {

class DevServer
{
public:
    ~DevServer() { stop(); }

    // Returns an empty text on success, otherwise why it failed.
    QString start(const QStringList &options = {})
    {
        if (!m_data.isValid())
            return QStringLiteral("no temporary data folder");
        const QString src = QStringLiteral(NORVIK_SOURCE_DIR);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"), QStringList{src + QStringLiteral("/dev_server/src/main.js"),
                                                            QStringLiteral("--port"), QStringLiteral("0"),
                                                            QStringLiteral("--data"), m_data.path(),
                                                            QStringLiteral("--cert"), src + QStringLiteral("/.dev-certs/server.pem"),
                                                            QStringLiteral("--key"), src + QStringLiteral("/.dev-certs/server.key")}
                                                    + options);
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("node could not be started: ") + m_process.errorString();
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        const bool up = QTest::qWaitFor(
            [&] {
                for (const QString &line : lines())
                    if (const auto m = listening.match(line); m.hasMatch())
                        m_url = m.captured(1);
                return !m_url.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            120000);
        return up && !m_url.isEmpty() ? QString() : QStringLiteral("the development server did not start listening");
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        resume();
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // A sudden loss, not an orderly stop.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // Holds the server still (its answers wait) and lets it go on.
    void pause() { ::kill(pid_t(m_process.processId()), SIGSTOP); }
    void resume() { ::kill(pid_t(m_process.processId()), SIGCONT); }

    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] QString dataPath() const { return m_data.path(); }
    [[nodiscard]] QString adminPassword() const
    {
        QFile f(m_data.filePath(QStringLiteral("admin-password.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

    // Every line printed so far.
    QStringList lines()
    {
        m_pending += QString::fromUtf8(m_process.readAllStandardOutput());
        const qsizetype end = m_pending.lastIndexOf(QLatin1Char('\n'));
        if (end >= 0) {
            m_lines += m_pending.left(end).split(QLatin1Char('\n'));
            m_pending = m_pending.mid(end + 1);
        }
        return m_lines;
    }
    // How many requests of this path arrived so far (needs --log-requests).
    int requests(const QString &path) { return int(lines().count(QStringLiteral("istek POST ") + path)); }
    // The paths of the POST requests that arrived, in order (needs --log-requests).
    QStringList requestPaths()
    {
        QStringList out;
        for (const QString &line : lines())
            if (line.startsWith(QLatin1String("istek POST ")))
                out << line.section(QLatin1Char(' '), 2);
        return out;
    }

    // The rows of a read-only query on the server's database, columns joined with "|".
    QStringList query(const QString &sql) const
    {
        QProcess node;
        node.setWorkingDirectory(QStringLiteral(NORVIK_SOURCE_DIR "/dev_server"));
        node.start(QStringLiteral("node"),
                   {QStringLiteral("-e"),
                    QStringLiteral("const D=require('better-sqlite3');const db=new D(process.argv[1],{readonly:true});"
                                   "for(const r of db.prepare(process.argv[2]).raw().all())"
                                   "console.log(r.map(v=>v??'').join('|'))"),
                    m_data.filePath(QStringLiteral("norvik.sqlite")), sql});
        node.waitForFinished(30000);
        return QString::fromUtf8(node.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_data;
    QProcess m_process;
    QString m_url;
    QString m_pending;
    QStringList m_lines;
};

// Points the core service at the server as the start-up does (settings, HTTP client,
// cookie store, the socket with the device announcement) and waits for the socket.
inline bool connectToServer(const QString &url)
{
    if (!tls::installTrustedAuthority())
        return false;
    NorvikServiceSettings settings;
    settings.appSettings.uygulamaIsmi = QStringLiteral("Norvik Keral");
    settings.norvikServerUrl = url;
    settings.norvikWebSocketUrl = url;
    settings.norvikServerIstekOnEk = QStringLiteral("/fapiv1/keral.");
    settings.connectWebSocket = true;
    settings.socketMiddleWare = deviceAnnouncingMiddleware;
    NorvikCoreService::setServiceSettings(std::move(settings));
    detail::httpIstemcisiKur();
    QCoro::waitFor(detail::cerezDeposuKur());
    QCoro::waitFor(detail::soketAc());
    return QTest::qWaitFor([] { return NorvikCoreService::state()->wsBagli(); }, 20000);
}

} // namespace norvik::test

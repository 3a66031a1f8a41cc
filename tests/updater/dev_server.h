#pragma once
// The development server for the updater's tests: started on a free port with a data
// folder of its own, publishing releases with its publish command, and keeping every
// line it prints (release file requests among them).

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class DevServer
{
public:
    ~DevServer() { stop(); }

    // Empty on success, else why not. `port` 0 picks a free one.
    QString start(int port = 0)
    {
        if (!m_data.isValid())
            return QStringLiteral("no data folder");
        m_output.clear();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"),
                        {source(QStringLiteral("dev_server/src/main.js")), QStringLiteral("--port"), QString::number(port),
                         QStringLiteral("--host"), QStringLiteral("localhost"), QStringLiteral("--data"), m_data.path(),
                         QStringLiteral("--cert"), source(QStringLiteral(".dev-certs/server.pem")),
                         QStringLiteral("--key"), source(QStringLiteral(".dev-certs/server.key"))});
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("node: ") + m_process.errorString();
        static const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            read();
            const auto match = listening.match(m_output);
            if (match.hasMatch()) {
                m_url = match.captured(1);
                return {};
            }
            if (m_process.state() != QProcess::Running)
                return QStringLiteral("the server ended: ") + m_output;
            m_process.waitForReadyRead(200);
        }
        return QStringLiteral("the server did not start listening");
    }

    // Ends the server at once, as a crash or a cut cable would.
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            kill();
    }

    [[nodiscard]] bool running() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] QString dataPath() const { return m_data.path(); }
    [[nodiscard]] QString infoAddress() const { return m_url + QStringLiteral("/fapiv1/keral.Norvik.sistem.windows.guncelleme.bilgi"); }
    // The folder the server serves a published release's files from.
    [[nodiscard]] QString releaseFiles(int shortVersion, const QString &platform = QStringLiteral("windows")) const
    {
        return m_data.filePath(QStringLiteral("releases/%1/%2/files").arg(platform).arg(shortVersion));
    }

    // Everything printed so far.
    [[nodiscard]] QString output()
    {
        read();
        return m_output;
    }
    // The release file requests printed so far, as "<path> <range or whole>".
    [[nodiscard]] QStringList releaseRequests()
    {
        QStringList out;
        for (const QString &line : output().split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("release file ")))
                out << line.mid(13);
        }
        return out;
    }
    void forgetOutput()
    {
        read();
        m_output.clear();
    }

    // Publishes `folder` with the development server's publish command. Empty on
    // success, else its output.
    QString publish(const QString &folder, const QString &version, int shortVersion, const QStringList &extra = {},
                    const QString &platform = QStringLiteral("windows"))
    {
        QProcess node;
        node.setProcessChannelMode(QProcess::MergedChannels);
        node.start(QStringLiteral("node"),
                   QStringList{source(QStringLiteral("dev_server/src/publish.js")), QStringLiteral("--data"), m_data.path(),
                               QStringLiteral("--from"), folder, QStringLiteral("--version"), version,
                               QStringLiteral("--short-version"), QString::number(shortVersion),
                               QStringLiteral("--platform"), platform}
                       + extra);
        if (!node.waitForFinished(60000) || node.exitCode() != 0)
            return QString::fromUtf8(node.readAll()) + node.errorString();
        return {};
    }

private:
    static QString source(const QString &relative) { return QStringLiteral(NORVIK_SOURCE_DIR "/") + relative; }
    void read() { m_output += QString::fromUtf8(m_process.readAllStandardOutput()); }

    QTemporaryDir m_data;
    QProcess m_process;
    QString m_output;
    QString m_url;
};

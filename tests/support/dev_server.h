#pragma once
// The development server (dev_server/src/main.js) for a test: started on a free port (or
// a given one, to come back where it was) with the development certificate and a data
// folder of its own (or the test's), stopped with the test; read-only queries on its
// database; releases published with its publish command. Its standard output is
// collected line by line: with --log-requests each request arrives as "istek METHOD
// PATH" and each form as "govde {...}"; each release file asked for as "release file
// PATH RANGE".

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class DevServer
{
public:
    ~DevServer() { stop(); }

    // Returns an empty text once it listens, otherwise why it did not start. Without a
    // `dataDir` the server keeps its data in a temporary folder of its own.
    QString start(const QStringList &extra = {}, const QString &dataDir = {}, int port = 0)
    {
        m_data = dataDir.isEmpty() ? m_ownData.path() : dataDir;
        if (dataDir.isEmpty() && !m_ownData.isValid())
            return QStringLiteral("no temporary data folder");
        m_url.clear();
        m_pending.clear();
        m_lines.clear();
        const QString src = QStringLiteral(NORVIK_SOURCE_DIR);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"),
                        QStringList{src + QStringLiteral("/dev_server/src/main.js"), QStringLiteral("--port"),
                                    QString::number(port), QStringLiteral("--data"), m_data, QStringLiteral("--cert"),
                                    src + QStringLiteral("/.dev-certs/server.pem"), QStringLiteral("--key"),
                                    src + QStringLiteral("/.dev-certs/server.key")}
                            + extra);
        if (!m_process.waitForStarted(10000))
            return QStringLiteral("node could not be started: ") + m_process.errorString();
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        // Seeding many users takes a while before it listens.
        const bool up = QTest::qWaitFor(
            [&] {
                for (const QString &line : lines())
                    if (const auto m = listening.match(line); m.hasMatch())
                        m_url = m.captured(1);
                return !m_url.isEmpty() || m_process.state() == QProcess::NotRunning;
            },
            120000);
        return up && !m_url.isEmpty() ? QString() : QStringLiteral("the server did not start: ") + m_lines.join(u'\n');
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

    [[nodiscard]] bool running() const { return m_process.state() == QProcess::Running; }
    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] QString infoAddress() const
    {
        return m_url + QStringLiteral("/fapiv1/keral.Norvik.sistem.windows.guncelleme.bilgi");
    }
    // The folder the server serves a published release's files from.
    [[nodiscard]] QString releaseFiles(int shortVersion, const QString &platform = QStringLiteral("windows")) const
    {
        return m_data + QStringLiteral("/releases/%1/%2/files").arg(platform).arg(shortVersion);
    }
    [[nodiscard]] QString dataPath() const { return m_data; }
    [[nodiscard]] QString adminPassword() const
    {
        QFile f(m_data + QStringLiteral("/admin-password.txt"));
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

    // The release file requests since the output was last forgotten, as "<path> <range or whole>".
    QStringList releaseRequests()
    {
        QStringList out;
        for (const QString &line : lines())
            if (line.startsWith(QLatin1String("release file ")))
                out << line.mid(13);
        return out;
    }
    void forgetOutput()
    {
        lines();
        m_lines.clear();
    }

    // Publishes `folder` with the development server's publish command (signed with the
    // development update key unless `extra` says otherwise). Empty on success, else its
    // output.
    QString publish(const QString &folder, const QString &version, int shortVersion, const QStringList &extra = {},
                    const QString &platform = QStringLiteral("windows")) const
    {
        QProcess node;
        node.setProcessChannelMode(QProcess::MergedChannels);
        node.start(QStringLiteral("node"),
                   QStringList{QStringLiteral(NORVIK_SOURCE_DIR "/dev_server/src/publish.js"), QStringLiteral("--data"),
                               m_data, QStringLiteral("--from"), folder, QStringLiteral("--version"), version,
                               QStringLiteral("--short-version"), QString::number(shortVersion),
                               QStringLiteral("--platform"), platform}
                       + extra);
        if (!node.waitForFinished(60000) || node.exitCode() != 0)
            return QString::fromUtf8(node.readAll()) + node.errorString();
        return {};
    }

    // The rows of a read-only query on the server's database, columns joined with "|";
    // `params` fill its "?" in order.
    [[nodiscard]] QStringList rows(const QString &sql, const QStringList &params = {}) const
    {
        // Each row ends its line; a row of one empty column is an empty line, still a row.
        QString out =
            run(QStringLiteral("for(const r of q.all(...a))console.log(r.map(v=>v?\?'').join('|'))"), sql, params);
        if (out.isEmpty())
            return {};
        if (out.endsWith(QLatin1Char('\n')))
            out.chop(1);
        return out.split(QLatin1Char('\n'));
    }
    // The first column of the first row ("" when there is none).
    [[nodiscard]] QString query(const QString &sql, const QStringList &params = {}) const
    {
        return run(QStringLiteral("const r=q.get(...a);process.stdout.write(r&&r[0]!=null?String(r[0]):'')"), sql,
                   params);
    }

private:
    QString run(const QString &script, const QString &sql, const QStringList &params) const
    {
        QProcess node;
        node.setWorkingDirectory(QStringLiteral(NORVIK_SOURCE_DIR "/dev_server"));
        node.start(
            QStringLiteral("node"),
            QStringList{QStringLiteral("-e"),
                        QStringLiteral("const D=require('better-sqlite3');"
                                       "const db=new D(process.argv[1],{readonly:true});"
                                       "const q=db.prepare(process.argv[2]).raw();const a=process.argv.slice(3);")
                            + script,
                        m_data + QStringLiteral("/norvik.sqlite"), sql}
                + params);
        node.waitForFinished(30000);
        return QString::fromUtf8(node.readAllStandardOutput());
    }

    QTemporaryDir m_ownData;
    QProcess m_process;
    QString m_data;
    QString m_url;
    QString m_pending;
    QStringList m_lines;
};

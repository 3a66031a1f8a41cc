#pragma once
// The development server for a test: started on a free port with the development
// certificate and a data folder of the test's own, stopped with the test; and read-only
// queries on its database.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class DevServer
{
public:
    ~DevServer() { stop(); }

    // Returns an empty text once it listens, otherwise why it did not start.
    QString start(const QString &dataDir, const QStringList &extra = {})
    {
        m_data = dataDir;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("node"),
                        QStringList{QStringLiteral(NORVIK_SOURCE_DIR "/dev_server/src/main.js"), QStringLiteral("--port"),
                                    QStringLiteral("0"), QStringLiteral("--data"), dataDir, QStringLiteral("--cert"),
                                    QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/server.pem"), QStringLiteral("--key"),
                                    QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/server.key")}
                            + extra);
        if (!m_process.waitForStarted())
            return QStringLiteral("node could not be started: ") + m_process.errorString();
        const QRegularExpression listening(QStringLiteral("listening on (https://\\S+)"));
        QString out;
        const bool up = QTest::qWaitFor([&] {
            out += QString::fromUtf8(m_process.readAllStandardOutput());
            return listening.match(out).hasMatch() || m_process.state() == QProcess::NotRunning;
        }, 60000);
        if (!up || !listening.match(out).hasMatch())
            return QStringLiteral("the server did not start: ") + out;
        m_url = listening.match(out).captured(1);
        return {};
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    [[nodiscard]] QString url() const { return m_url; }

    // The first column of the first row of a read-only query ("" when there is none);
    // `params` fill its "?" in order.
    [[nodiscard]] QString query(const QString &sql, const QStringList &params = {}) const
    {
        QProcess node;
        node.setWorkingDirectory(QStringLiteral(NORVIK_SOURCE_DIR "/dev_server"));
        node.start(QStringLiteral("node"),
                   QStringList{QStringLiteral("-e"),
                               QStringLiteral("const D=require('better-sqlite3');"
                                              "const db=new D(process.argv[1],{readonly:true});"
                                              "const r=db.prepare(process.argv[2]).raw().get(...process.argv.slice(3));"
                                              "process.stdout.write(r&&r[0]!=null?String(r[0]):'')"),
                               m_data + QStringLiteral("/norvik.sqlite"), sql}
                       + params);
        node.waitForFinished(10000);
        return QString::fromUtf8(node.readAllStandardOutput());
    }

private:
    QProcess m_process;
    QString m_data;
    QString m_url;
};

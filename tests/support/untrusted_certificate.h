#pragma once
// A certificate for localhost and 127.0.0.1 that no authority signed: a server started
// with it must be refused by every part of the client that speaks TLS.

#include <QDir>
#include <QProcess>
#include <QString>

// Writes "server.pem" and "server.key" into `folder`. An empty text on success,
// otherwise why not.
inline QString writeUntrustedCertificate(const QString &folder)
{
    const QDir dir(folder);
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-keyout",
                   dir.filePath("server.key"), "-out", dir.filePath("server.pem"), "-days", "2", "-subj",
                   "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        return QStringLiteral("openssl made no certificate: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
    return {};
}

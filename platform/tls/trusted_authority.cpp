#include "trusted_authority.h"

#include "trusted_authority_data.h"

#include <QSslConfiguration>
#include <QSslSocket>

namespace norvik::tls {

QList<QSslCertificate> bakedAuthorities()
{
    const QByteArray pem = QByteArray(kTrustedAuthorityPem).trimmed();
    if (pem.isEmpty())
        return {};
    return QSslCertificate::fromData(pem, QSsl::Pem);
}

bool installTrustedAuthority()
{
    const QByteArray pem = QByteArray(kTrustedAuthorityPem).trimmed();
    if (pem.isEmpty())
        return true;
    const QList<QSslCertificate> extra = bakedAuthorities();
    if (extra.isEmpty())
        return false;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = config.caCertificates();
    bool changed = false;
    for (const QSslCertificate &cert : extra) {
        if (!cas.contains(cert)) {
            cas.append(cert);
            changed = true;
        }
    }
    if (changed) {
        config.setCaCertificates(cas);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        QSslConfiguration::setDefaultConfiguration(config);
    }
    return true;
}

void loadBackend()
{
    // Qt guards the backend's one-time set-up; a socket made meanwhile waits for it.
    if (QSslSocket::supportsSsl())
        (void)QSslConfiguration::defaultConfiguration();
}

} // namespace norvik::tls

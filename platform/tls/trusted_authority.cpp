#include "trusted_authority.h"

#include "trusted_authority_data.h"

#include <QPromise>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThreadPool>

#include <memory>
#include <stdexcept>

namespace norvik::tls {

namespace {
QByteArray bakedPem()
{
    return QByteArray(kTrustedAuthorityPem).trimmed();
}
} // namespace

QList<QSslCertificate> bakedAuthorities()
{
    const QByteArray pem = bakedPem();
    if (pem.isEmpty())
        return {};
    return QSslCertificate::fromData(pem, QSsl::Pem);
}

bool hasBakedAuthority()
{
    return !bakedPem().isEmpty();
}

QList<QSslCertificate> authoritiesToTrust()
{
    if (!hasBakedAuthority())
        return {};
    const QList<QSslCertificate> extra = bakedAuthorities();
    if (extra.isEmpty())
        throw std::runtime_error("the certificate authority baked into this build could not be read");
    // Setting any CA list turns off Qt's on-demand lookup in the system store, so the
    // system's authorities must be in the list as well, or only the baked one is trusted.
    QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
    for (const QSslCertificate &cert : extra) {
        if (!cas.contains(cert))
            cas.append(cert);
    }
    return cas;
}

QFuture<QList<QSslCertificate>> authoritiesToTrustInBackground()
{
    auto promise = std::make_shared<QPromise<QList<QSslCertificate>>>();
    QFuture<QList<QSslCertificate>> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise] {
        try {
            promise->addResult(authoritiesToTrust());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

void trust(const QList<QSslCertificate> &authorities)
{
    if (authorities.isEmpty())
        return;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = config.caCertificates();
    bool changed = false;
    for (const QSslCertificate &cert : authorities) {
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
}

bool installTrustedAuthority()
{
    try {
        trust(authoritiesToTrust());
    } catch (const std::runtime_error &) {
        return false;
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

#include <tls/trusted_authority.h>

#include <QFile>
#include <QFutureWatcher>
#include <QMutex>
#include <QPromise>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QThreadPool>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <stdexcept>

namespace norvik::tls {

namespace {
QByteArray bakedPem()
{
    const std::string_view text = detail::bakedPemText();
    return QByteArray(text.data(), qsizetype(text.size())).trimmed();
}
} // namespace

QList<QSslCertificate> systemAuthorities()
{
    // The bundle OpenSSL itself reads (SSL_CERT_FILE, else its compiled-in file) holds the
    // whole store once. Qt's own reading takes every file of the store's folders, which on
    // Debian is each authority twice (its own file and the bundle): twice the time and the
    // memory, before the first secure connection can start.
    const char *variable = X509_get_default_cert_file_env();
    QString bundle = variable ? qEnvironmentVariable(variable) : QString();
    if (bundle.isEmpty())
        bundle = QString::fromLocal8Bit(X509_get_default_cert_file());
    QList<QSslCertificate> cas;
    QFile file(bundle);
    if (file.open(QIODevice::ReadOnly))
        cas = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    return cas.isEmpty() ? QSslConfiguration::systemCaCertificates() : cas;
}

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

int readablePemCertificates(std::string_view pem)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.data(), int(pem.size())), &BIO_free);
    if (!in)
        return 0;
    int count = 0;
    while (X509 *cert = PEM_read_bio_X509(in.get(), nullptr, nullptr, nullptr)) {
        X509_free(cert);
        ++count;
    }
    // The read that ends the loop leaves "no start line" (or the fault) behind.
    ERR_clear_error();
    return count;
}

bool bakedAuthorityReadable()
{
    const QByteArray pem = bakedPem();
    return readablePemCertificates(std::string_view(pem.constData(), size_t(pem.size()))) > 0;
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
    QList<QSslCertificate> cas = systemAuthorities();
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
    static QMutex changing;
    const QMutexLocker locker(&changing);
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

namespace {
QPromise<void> *&pendingTrust()
{
    static QPromise<void> *pending = nullptr;
    return pending;
}
} // namespace

QFuture<void> trustWhenRead(QFuture<QList<QSslCertificate>> authorities)
{
    if (pendingTrust())
        return QtFuture::makeReadyFuture();
    auto *pending = new QPromise<void>; // process-wide, never released
    pending->start();
    pendingTrust() = pending;
    // No context object: a continuation bound to one that is gone by the time the read
    // ends aborts the program, and the read may well outlive the application object.
    return authorities
        .then(QtFuture::Launch::Sync,
              [pending](const QList<QSslCertificate> &list) {
                  trust(list);
                  pending->finish();
              })
        .onFailed([pending] {
            // Nothing more is trusted: secure connections to a server of the baked
            // authority then fail their verification, with the error saying so.
            pending->finish();
        });
}

QFuture<void> trustReady()
{
    QPromise<void> *pending = pendingTrust();
    return pending ? pending->future() : QtFuture::makeReadyFuture();
}

void whenTrusted(QObject *context, std::function<void()> then)
{
    Q_ASSERT(context);
    const QFuture<void> ready = trustReady();
    if (ready.isFinished()) {
        then();
        return;
    }
    // A watcher owned by the context: destroyed with it, it takes the call along, where
    // QFuture::then(context, ...) would abort on a context already gone.
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, then = std::move(then)] {
        watcher->deleteLater();
        then();
    });
    watcher->setFuture(ready);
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

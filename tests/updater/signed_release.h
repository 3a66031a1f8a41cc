#pragma once
// Release statements for the updater's tests, signed as the release tooling signs them:
// "release.json" bytes and the Base64 of their Ed25519 signature, with the development
// key (the one the dev build bakes in) or with a key made on the spot.

#include <updater/blake2b.h>

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace signed_release {

// The development private key scripts/make-dev-certs.sh made.
inline QByteArray devKey()
{
    QFile file(QStringLiteral(NORVIK_SOURCE_DIR "/.dev-certs/update.key"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh Ed25519 private key (PEM): a key this build does not trust.
inline QByteArray otherKey()
{
    EVP_PKEY *key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    BIO *bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (key && bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, qsizetype(size));
    }
    BIO_free(bio);
    EVP_PKEY_free(key);
    return pem;
}

// The Base64 of the Ed25519 signature of `message` by `privateKeyPem`, with a newline
// as the tooling writes it; empty when the key cannot be read.
inline QByteArray sign(const QByteArray &privateKeyPem, const QByteArray &message)
{
    BIO *bio = BIO_new_mem_buf(privateKeyPem.constData(), int(privateKeyPem.size()));
    EVP_PKEY *key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    QByteArray signature(64, Qt::Uninitialized);
    std::size_t length = std::size_t(signature.size());
    const bool ok =
        key && ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                          reinterpret_cast<const unsigned char *>(message.constData()), std::size_t(message.size()))
               == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok ? signature.left(qsizetype(length)).toBase64() + '\n' : QByteArray();
}

inline QByteArray digestOf(const QByteArray &bytes)
{
    norvik::updater::Blake2b hash;
    hash.add(bytes);
    return hash.result().toBase64();
}

inline QString utcText(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// "release.json" for a release of `shortVersion` on `platform` whose "hashes.json" is
// exactly `hashes`, good until `expires`.
inline QByteArray statement(qint64 shortVersion, const QString &platform, const QByteArray &hashes,
                            const QDateTime &expires)
{
    return QStringLiteral(
               "{\"shortVersion\": %1, \"platform\": \"%2\", \"hashes\": \"%3\", \"expires\": \"%4\", \"note\": 1}\n")
        .arg(shortVersion)
        .arg(platform, QString::fromLatin1(digestOf(hashes)), utcText(expires))
        .toUtf8();
}

} // namespace signed_release

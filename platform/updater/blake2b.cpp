#include <updater/blake2b.h>

#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace norvik::updater {

namespace {
// Big enough to keep the read calls few, small enough to stay in the cache while it is
// hashed.
constexpr qint64 kReadChunk = 256 * 1024;

// OpenSSL's last error as text, and its queue emptied.
QString openSslError(const char *what)
{
    QString out = QString::fromLatin1(what);
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        out += QStringLiteral(": ") + QString::fromLatin1(text);
    }
    ERR_clear_error();
    return out;
}

// Fetched once: a fetch per file would cost a lookup in the provider's tables each time.
struct Digest
{
    EVP_MD *md = nullptr;
    QString why;
    Digest()
    {
        md = EVP_MD_fetch(nullptr, "BLAKE2B-512", nullptr);
        if (!md)
            why = openSslError("OpenSSL offers no BLAKE2b-512 digest");
    }
    ~Digest() { EVP_MD_free(md); }
};

const Digest &digest()
{
    static const Digest d;
    return d;
}
} // namespace

QString Blake2b::unavailableReason()
{
    return digest().why;
}

Blake2b::Blake2b() : m_ctx(EVP_MD_CTX_new())
{
    start();
}

Blake2b::~Blake2b()
{
    EVP_MD_CTX_free(m_ctx);
}

void Blake2b::start()
{
    m_ok = m_ctx && digest().md && EVP_DigestInit_ex(m_ctx, digest().md, nullptr) == 1;
}

void Blake2b::add(const char *data, std::size_t size)
{
    if (m_ok && size > 0)
        m_ok = EVP_DigestUpdate(m_ctx, data, size) == 1;
}

QByteArray Blake2b::result()
{
    QByteArray out(kDigestBytes, Qt::Uninitialized);
    unsigned int written = 0;
    const bool done = m_ok && EVP_DigestFinal_ex(m_ctx, reinterpret_cast<unsigned char *>(out.data()), &written) == 1
                      && written == unsigned(kDigestBytes);
    start();
    return done ? out : QByteArray();
}

std::optional<FileDigest> hashFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    Blake2b hash;
    const auto buffer = std::make_unique<char[]>(kReadChunk);
    FileDigest out;
    for (;;) {
        const qint64 n = file.read(buffer.get(), kReadChunk);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        hash.add(buffer.get(), std::size_t(n));
        out.length += std::uint64_t(n);
    }
    out.digest = hash.result();
    if (out.digest.isEmpty())
        return std::nullopt;
    return out;
}

} // namespace norvik::updater

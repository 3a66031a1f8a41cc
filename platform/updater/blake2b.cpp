#include "blake2b.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>
#include <new>

namespace norvik::updater {

namespace {
// Big enough to keep the read calls few, small enough to stay in the cache while it is
// hashed.
constexpr qint64 kReadChunk = 256 * 1024;

void start(EVP_MD_CTX *ctx)
{
    if (EVP_DigestInit_ex(ctx, EVP_blake2b512(), nullptr) != 1)
        throw std::bad_alloc();
}
} // namespace

Blake2b::Blake2b() : m_ctx(EVP_MD_CTX_new())
{
    if (!m_ctx)
        throw std::bad_alloc();
    start(m_ctx);
}

Blake2b::~Blake2b()
{
    EVP_MD_CTX_free(m_ctx);
}

void Blake2b::add(const char *data, std::size_t size)
{
    if (size > 0)
        EVP_DigestUpdate(m_ctx, data, size);
}

QByteArray Blake2b::result()
{
    QByteArray out(kDigestBytes, Qt::Uninitialized);
    unsigned int written = 0;
    EVP_DigestFinal_ex(m_ctx, reinterpret_cast<unsigned char *>(out.data()), &written);
    out.resize(int(written));
    start(m_ctx);
    return out;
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
    return out;
}

} // namespace norvik::updater

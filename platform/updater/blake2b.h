#pragma once
// BLAKE2b-512, the digest of "hashes.json", through OpenSSL: on this kind of machine it
// hashes about twice as fast as QCryptographicHash's own BLAKE2b (bench/updater).

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct evp_md_ctx_st;

namespace norvik::updater {

class Blake2b
{
public:
    static constexpr int kDigestBytes = 64;

    Blake2b();
    ~Blake2b();
    Blake2b(const Blake2b &) = delete;
    Blake2b &operator=(const Blake2b &) = delete;

    void add(const char *data, std::size_t size);
    void add(QByteArrayView data) { add(data.data(), std::size_t(data.size())); }
    // The digest of everything added since the start; starts over afterwards.
    [[nodiscard]] QByteArray result();

private:
    evp_md_ctx_st *m_ctx;
};

struct FileDigest
{
    std::uint64_t length = 0;
    QByteArray digest; // 64 bytes
    [[nodiscard]] QByteArray base64() const { return digest.toBase64(); }
};

// The digest of a whole file, or nothing when it cannot be opened or read.
[[nodiscard]] std::optional<FileDigest> hashFile(const QString &path);

} // namespace norvik::updater

#pragma once
// BLAKE2b-512, the digest of "hashes.json", through OpenSSL: on this kind of machine it
// hashes about twice as fast as QCryptographicHash's own BLAKE2b (bench/updater).
//
// An OpenSSL without the digest (a FIPS-only provider, say) is reported as that, by
// unavailableReason(), before any file is judged by it; a Blake2b that fails anyway
// gives an empty result, which matches no digest.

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

    // Why OpenSSL cannot give this digest here; empty when it can.
    [[nodiscard]] static QString unavailableReason();

    void add(const char *data, std::size_t size);
    void add(QByteArrayView data) { add(data.data(), std::size_t(data.size())); }
    // The digest of everything added since the start, or empty when OpenSSL failed on
    // the way; starts over afterwards.
    [[nodiscard]] QByteArray result();
    // False once an OpenSSL call has failed, until result() starts over.
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    void start();

    evp_md_ctx_st *m_ctx;
    bool m_ok = false;
};

struct FileDigest
{
    std::uint64_t length = 0;
    QByteArray digest; // 64 bytes
    [[nodiscard]] QByteArray base64() const { return digest.toBase64(); }
};

// The digest of a whole file, or nothing when it cannot be opened or read, or the
// digest cannot be computed.
[[nodiscard]] std::optional<FileDigest> hashFile(const QString &path);

} // namespace norvik::updater

#pragma once
// The signed release statement a release folder serves beside "hashes.json":
// "release.json" binds the version number, the platform, the exact "hashes.json" and an
// expiry; "release.json.sig" holds the Base64 of its Ed25519 signature. A build that
// bakes in the company's public key offers a release only when all of it holds, so that
// whoever controls the update server alone cannot ship, roll back, mix or freeze one.

#include <updater/parsed.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace norvik::updater {

struct ReleaseStatement
{
    std::int64_t shortVersion = 0;
    std::string platform;
    std::string hashes; // Base64 of the BLAKE2b-512 digest of "hashes.json"
    QDateTime expires;  // UTC
};

// Other keys are ignored; "expires" must read "YYYY-MM-DDTHH:MM:SSZ".
[[nodiscard]] Parsed<ReleaseStatement> parseReleaseStatement(std::string_view text);

// The public key baked into this build (PEM), empty when none is.
[[nodiscard]] QByteArray builtInUpdateKey();

// Whether `signatureText` (Base64, standard alphabet, padded; whitespace around it
// ignored) is an Ed25519 signature of `message` by `publicKeyPem`. Empty when it is,
// otherwise what failed.
[[nodiscard]] QString verifySignature(const QByteArray &publicKeyPem, const QByteArray &message,
                                      const QByteArray &signatureText);

} // namespace norvik::updater

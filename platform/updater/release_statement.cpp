/*
 * Reads a release statement from JSON and checks Ed25519 signatures with OpenSSL. The two steps
 * are independent: parsing says nothing about who signed the text, and verification works on raw
 * bytes, so a caller has to verify the same bytes it then parses. Parsing reports through Parsed,
 * verification through a text that is empty on success.
 */
#include <updater/release_statement.h>

#include "update_public_key_data.h"
#include <json/json_depth.h>
#include <updater/json_fields.h>
#include <updater/update_info.h>

#include <QRegularExpression>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace norvik::updater {

using namespace json_fields;

namespace {
constexpr qsizetype kSignatureBytes = 64;

// The free function is a template argument, so the unique_ptr stores no pointer to it; its result,
// such as the int of BIO_free, is dropped.
template<auto Free>
struct Freer
{
    template<class T>
    void operator()(T *p) const
    {
        Free(p);
    }
};
} // namespace

Parsed<ReleaseStatement> parseReleaseStatement(std::string_view text)
{
    using Result = Parsed<ReleaseStatement>;
    // Measured on the raw text, so that one nested too deep is never built into a tree.
    if (json::nestsDeeperThan(text, kMaxDocumentDepth))
        return Result::failure("release.json nests too deep");
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded())
        return Result::failure("release.json is not JSON");
    // refuse() leaves by throwing Refused, which the catch turns into a failure, so no half-filled
    // statement gets out.
    try {
        const std::string where = "release.json";
        if (!doc.is_object())
            refuse(where, "is not an object");
        ReleaseStatement s;
        s.shortVersion = wholeNumber(doc, "shortVersion", where);
        s.platform = json_fields::text(doc, "platform", where);
        s.hashes = json_fields::text(doc, "hashes", where);
        const std::string expires = json_fields::text(doc, "expires", where);
        static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
        const QString expiresText = QString::fromStdString(expires);
        s.expires = QDateTime::fromString(expiresText, Qt::ISODate);
        // Both tests are needed: "2030-02-30T00:00:00Z" has the form but is no date, while
        // "2030-02-28" is a valid ISO date without the time.
        if (!form.match(expiresText).hasMatch() || !s.expires.isValid())
            refuse(where, "\"expires\" is not a time as YYYY-MM-DDTHH:MM:SSZ");
        s.expires = s.expires.toUTC();
        return Result::ok(std::move(s));
    } catch (const Refused &refused) {
        return Result::failure(refused.what());
    }
}

QByteArray builtInUpdateKey()
{
    return QByteArray(kUpdatePublicKeyPem).trimmed();
}

QString verifySignature(const QByteArray &publicKeyPem, const QByteArray &message, const QByteArray &signatureText)
{
    // Trimmed before its length is taken, so a final newline does not count towards the 88. The
    // length also refuses the unpadded form, which has 86 characters.
    const QByteArray text = signatureText.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // Padded standard Base64 of 64 bytes is exactly 88 characters.
    if (!decoded || decoded.decoded.size() != kSignatureBytes || text.size() != 88)
        return QStringLiteral("release.json.sig is not the Base64 of a 64-byte signature");

    // The BIO reads the caller's bytes in place without copying them. An empty key yields no
    // EVP_PKEY and so ends in the error below.
    std::unique_ptr<BIO, Freer<BIO_free>> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())));
    std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY_free>> key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr)
                                                            : nullptr);
    // OpenSSL's error queue belongs to the thread; entries left by a failed read could mislead a
    // later OpenSSL call on it.
    ERR_clear_error();
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return QStringLiteral("this build's update key is not an Ed25519 public key");
    std::unique_ptr<EVP_MD_CTX, Freer<EVP_MD_CTX_free>> ctx(EVP_MD_CTX_new());
    // Ed25519 does its own hashing, so the digest type stays null and the message goes in with one
    // call. Comparing with 1 matters because errors can be negative, which would count as true.
    const bool ok =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1
        && EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
                            std::size_t(decoded.decoded.size()),
                            reinterpret_cast<const unsigned char *>(message.constData()), std::size_t(message.size()))
               == 1;
    ERR_clear_error();
    return ok ? QString()
              : QStringLiteral("the signature of release.json does not verify with this build's update key");
}

} // namespace norvik::updater

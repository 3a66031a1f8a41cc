// Feeds arbitrary reply bodies to the reply-to-errors builder, both as a failed
// exchange's body and through the envelope rule of a success reply, and checks the
// promises the request layer relies on.
#include <core/request/reply_errors.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view body(reinterpret_cast<const char *>(data), size);

    // Without a reply the body is never looked at: one item with the description.
    const auto noReply = norvik::reply::failureErrors(false, body, QStringLiteral("no reply")).errors;
    if (noReply.size() != 1 || noReply[0].mesaj != QStringLiteral("no reply") || noReply[0].baslik)
        std::abort();

    const auto failed = norvik::reply::failureErrors(true, body, QStringLiteral("status 500")).errors;
    const auto parsed = norvik::reply::parseBody(body);
    if (!parsed || !(parsed->is_array() || parsed->is_object())) {
        // Not a list or an object: the description.
        if (failed.size() != 1 || failed[0].mesaj != QStringLiteral("status 500"))
            std::abort();
        return 0;
    }
    if (parsed->is_object() && failed.size() != 1)
        std::abort();
    if (parsed->is_array() && std::size_t(failed.size()) > parsed->size())
        std::abort();

    if (const auto reported = norvik::reply::envelopeErrors(*parsed)) {
        // Only an object with "durum" {"hata": true, "hatalar": [...]} reports errors.
        const auto &hatalar = parsed->at("durum").at("hatalar");
        if (parsed->at("durum").at("hata") != true || !hatalar.is_array()
            || std::size_t(reported->errors.size()) > hatalar.size())
            std::abort();
    }
    return 0;
}

/*
 * Decodes reply bodies and picks error records out of them. Both the envelope of a success and the
 * body of a failure end in errorOf(), which reads one object's two text fields.
 */
#include <core/request/reply_errors.h>

#include <json/json_depth.h>

namespace norvik::reply {

namespace {

// A text field of an error object: a string as it is, another value as its JSON text,
// null or absent as nothing.
std::optional<QString> textField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // A number 5 becomes the text "5". The replace handler substitutes invalid UTF-8, where the
    // default one would throw.
    return QString::fromStdString(it->dump(-1, ' ', false, Json::error_handler_t::replace));
}

NorvikError errorOf(const Json &object)
{
    return NorvikError{textField(object, "baslik"), textField(object, "mesaj")};
}

// One error per element that is an object, in order; other elements are skipped.
NorvikErrors errorsOf(const Json &array)
{
    NorvikErrors out;
    for (const Json &element : array) {
        if (element.is_object())
            out.errors.append(errorOf(element));
    }
    return out;
}

} // namespace

std::optional<Json> parseBody(std::string_view body)
{
    // A body of blanks and line breaks counts as empty too.
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Json(nullptr);
    // Must come before the parse, which would otherwise already have built the deep value.
    if (json::nestsDeeperThan(body, kMaxDepth))
        return std::nullopt;
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    Json value = Json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<NorvikErrors> envelopeErrors(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto durum = body.find("durum");
    if (durum == body.end() || !durum->is_object())
        return std::nullopt;
    const auto hata = durum->find("hata");
    const auto hatalar = durum->find("hatalar");
    // Only a real boolean true counts: "hata": 1 or "hata": "true" reports no errors.
    if (hata == durum->end() || !hata->is_boolean() || !hata->get<bool>())
        return std::nullopt;
    if (hatalar == durum->end() || !hatalar->is_array())
        return std::nullopt;
    // An empty "hatalar" gives an empty list, not nothing, so the caller still treats the reply as
    // failed.
    return errorsOf(*hatalar);
}

NorvikErrors describedError(const QString &description)
{
    return NorvikErrors{{NorvikError{std::nullopt, description}}};
}

NorvikErrors failureErrors(bool hasReply, std::string_view body, const QString &description)
{
    if (hasReply) {
        if (const std::optional<Json> value = parseBody(body)) {
            // An array without objects, such as [] or [1], yields no items, and the description is
            // not used in its place.
            if (value->is_array())
                return errorsOf(*value);
            if (value->is_object())
                return NorvikErrors{{errorOf(*value)}};
        }
    }
    // Also reached by a reply that is blank, not JSON, or a bare value such as 5.
    return describedError(description);
}

} // namespace norvik::reply

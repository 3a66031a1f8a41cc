#include "reply_errors.h"

#include "json_depth.h"

namespace norvik::reply {

namespace {

// A text field of an error object: a string as it is, another value as its JSON text,
// null or absent as nothing.
std::optional<std::string> textField(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return it->get<std::string>();
    return it->dump(-1, ' ', false, Json::error_handler_t::replace);
}

ErrorItem itemOf(const Json &object)
{
    return ErrorItem{textField(object, "baslik"), textField(object, "mesaj")};
}

} // namespace

std::optional<Json> parseBody(std::string_view body)
{
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return Json(nullptr);
    if (json::nestsDeeperThan(body, kMaxDepth))
        return std::nullopt;
    Json value = Json::parse(body.begin(), body.end(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

bool isJson(std::string_view body)
{
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return true;
    return !json::nestsDeeperThan(body, kMaxDepth) && Json::accept(body.begin(), body.end());
}

std::optional<std::vector<ErrorItem>> envelopeErrors(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const auto durum = body.find("durum");
    if (durum == body.end() || !durum->is_object())
        return std::nullopt;
    const auto hata = durum->find("hata");
    const auto hatalar = durum->find("hatalar");
    if (hata == durum->end() || !hata->is_boolean() || !hata->get<bool>())
        return std::nullopt;
    if (hatalar == durum->end() || !hatalar->is_array())
        return std::nullopt;
    std::vector<ErrorItem> items;
    for (const Json &element : *hatalar) {
        if (element.is_object())
            items.push_back(itemOf(element));
    }
    return items;
}

ErrorItem describedError(std::string_view description)
{
    return ErrorItem{std::nullopt, std::string(description)};
}

std::vector<ErrorItem> failureErrors(bool hasReply, std::string_view body, std::string_view description)
{
    if (hasReply) {
        if (const std::optional<Json> value = parseBody(body)) {
            if (value->is_array()) {
                std::vector<ErrorItem> items;
                for (const Json &element : *value) {
                    if (element.is_object())
                        items.push_back(itemOf(element));
                }
                return items;
            }
            if (value->is_object())
                return {itemOf(*value)};
        }
    }
    return {describedError(description)};
}

} // namespace norvik::reply

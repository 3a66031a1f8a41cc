#pragma once
// Turning server replies into error items. Pure functions over the standard library and
// nlohmann/json only, so the fuzz target builds them alone.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvik::reply {

using Json = nlohmann::ordered_json;

struct ErrorItem
{
    std::optional<std::string> baslik;
    std::optional<std::string> mesaj;
    bool operator==(const ErrorItem &) const = default;
};

// Deeper nesting than this is not a reply of ours; refusing it keeps the parser and the
// value's destructor off the edge of the stack.
inline constexpr int kMaxDepth = 256;

// Parses a reply body. An empty body is JSON null; text that is not JSON (or nests
// deeper than kMaxDepth) gives nothing.
[[nodiscard]] std::optional<Json> parseBody(std::string_view body);
// Whether parseBody would give a value, without building it.
[[nodiscard]] bool isJson(std::string_view body);

// The errors the envelope of a success reply reports: a JSON object whose "durum" is an
// object with "hata" true and "hatalar" an array. One item per element of "hatalar"
// that is an object, in order; other elements are skipped. Nothing when the envelope
// reports no errors (the reply is then a success).
[[nodiscard]] std::optional<std::vector<ErrorItem>> envelopeErrors(const Json &body);

// The errors of a failed exchange. With a reply (a failure status) whose body is a JSON
// array: one item per element that is an object; a JSON object: one item from its own
// "baslik" and "mesaj". Anything else, and no reply at all: one item whose "mesaj" is
// the failure's description.
[[nodiscard]] std::vector<ErrorItem> failureErrors(bool hasReply, std::string_view body, std::string_view description);

// One item whose "mesaj" is the description ("baslik" stays empty).
[[nodiscard]] ErrorItem describedError(std::string_view description);

} // namespace norvik::reply

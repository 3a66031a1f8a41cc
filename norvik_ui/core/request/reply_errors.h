#pragma once
// Turning server replies into error records. Pure functions over Qt Core and
// nlohmann/json only, so the fuzz target builds them alone.

#include <core/request/norvik_errors.h>
#include <json/json.h>

#include <optional>
#include <string_view>

namespace norvik::reply {

// Deeper nesting than this is not a reply of ours; refusing it keeps the parser and the
// value's destructor off the edge of the stack.
inline constexpr int kMaxDepth = 256;

// Parses a reply body. An empty body is JSON null; text that is not JSON (or nests
// deeper than kMaxDepth) gives nothing.
[[nodiscard]] std::optional<Json> parseBody(std::string_view body);

// The errors the envelope of a success reply reports: a JSON object whose "durum" is an
// object with "hata" true and "hatalar" an array. One item per element of "hatalar"
// that is an object, in order; other elements are skipped. Nothing when the envelope
// reports no errors (the reply is then a success).
[[nodiscard]] std::optional<NorvikErrors> envelopeErrors(const Json &body);

// The errors of a failed exchange. With a reply (a failure status) whose body is a JSON
// array: one item per element that is an object; a JSON object: one item from its own
// "baslik" and "mesaj". Anything else, and no reply at all: one item whose "mesaj" is
// the failure's description.
[[nodiscard]] NorvikErrors failureErrors(bool hasReply, std::string_view body, const QString &description);

// One error whose "mesaj" is the description ("baslik" stays empty).
[[nodiscard]] NorvikErrors describedError(const QString &description);

} // namespace norvik::reply

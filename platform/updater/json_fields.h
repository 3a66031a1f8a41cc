#pragma once
// Reading required keys of a JSON object with their types, each failure named by where
// it happened. Shared by the two documents of the update server.

#include <json/json.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace norvik::updater::json_fields {

using norvik::Json;

// Thrown by the readers below; the parsers turn it into a refusal.
struct Refused : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void refuse(const std::string &where, std::string_view what)
{
    throw Refused(where + ": " + std::string(what));
}

inline const Json &required(const Json &object, const char *key, const std::string &where)
{
    const auto it = object.find(key);
    if (it == object.end())
        refuse(where, std::string("the key \"") + key + "\" is missing");
    return *it;
}

inline std::string text(const Json &object, const char *key, const std::string &where)
{
    const Json &v = required(object, key, where);
    if (!v.is_string())
        refuse(where, std::string("\"") + key + "\" is not a text");
    return v.get<std::string>();
}

inline std::optional<std::string> textOrNull(const Json &object, const char *key, const std::string &where)
{
    const Json &v = required(object, key, where);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        refuse(where, std::string("\"") + key + "\" is neither a text nor null");
    return v.get<std::string>();
}

inline bool yesNo(const Json &object, const char *key, const std::string &where)
{
    const Json &v = required(object, key, where);
    if (!v.is_boolean())
        refuse(where, std::string("\"") + key + "\" is not true or false");
    return v.get<bool>();
}

// A whole number as JSON writes one (no fraction, no exponent) within int64.
inline std::int64_t wholeNumber(const Json &object, const char *key, const std::string &where)
{
    const Json &v = required(object, key, where);
    if (v.is_number_integer() && v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            refuse(where, std::string("\"") + key + "\" is too large");
        return std::int64_t(u);
    }
    if (v.is_number_integer())
        return v.get<std::int64_t>();
    refuse(where, std::string("\"") + key + "\" is not a whole number");
}

inline const Json &array(const Json &object, const char *key, const std::string &where)
{
    const Json &v = required(object, key, where);
    if (!v.is_array())
        refuse(where, std::string("\"") + key + "\" is not a list");
    return v;
}

} // namespace norvik::updater::json_fields

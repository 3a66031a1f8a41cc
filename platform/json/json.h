#pragma once
// The JSON value of the whole client. Ordered: request bodies, announcements and replies
// keep their keys in the order they were built or received, as the server reads them.

#include <nlohmann/json.hpp>

namespace norvik {

using Json = nlohmann::ordered_json;

} // namespace norvik

#include "service_registry.h"

namespace norvik::registry::detail {

std::unordered_map<std::type_index, std::shared_ptr<void>> &store()
{
    // Never destroyed: services live for the process, and their destructors must not run
    // after the Qt objects they use are gone.
    static auto *s = new std::unordered_map<std::type_index, std::shared_ptr<void>>;
    return *s;
}

} // namespace norvik::registry::detail

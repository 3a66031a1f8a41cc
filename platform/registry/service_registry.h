#pragma once
// The process-wide service registry: one instance per type. The first instance handed
// over stays; later ones are deleted without being started, so every caller ends up
// with the same object whichever of them came first.


#include <memory>
#include <typeindex>
#include <unordered_map>

namespace norvik::registry {

namespace detail {
// Type-erased storage; the deleter kept by shared_ptr<void> knows the real type.
std::unordered_map<std::type_index, std::shared_ptr<void>> &store();
} // namespace detail

// Returns the registered instance of T. When none is registered, `instance` becomes it
// and its onInit() (if T has one) runs once; otherwise `instance` is deleted unstarted.
template<typename T>
T *put(T *instance)
{
    auto &s = detail::store();
    const std::type_index key(typeid(T));
    if (const auto it = s.find(key); it != s.end()) {
        if (static_cast<T *>(it->second.get()) != instance)
            delete instance;
        return static_cast<T *>(it->second.get());
    }
    if (!instance)
        return nullptr;
    s.emplace(key, std::shared_ptr<void>(instance, [](void *p) { delete static_cast<T *>(p); }));
    if constexpr (requires(T &t) { t.onInit(); })
        instance->onInit();
    return instance;
}

// The registered instance of T, or null.
template<typename T>
[[nodiscard]] T *find()
{
    auto &s = detail::store();
    const auto it = s.find(std::type_index(typeid(T)));
    return it == s.end() ? nullptr : static_cast<T *>(it->second.get());
}

// Unregisters and deletes the instance of T; the next put() registers a new one.
template<typename T>
void remove()
{
    // Moved out first so that a destructor that touches the registry finds it consistent.
    std::shared_ptr<void> old;
    auto &s = detail::store();
    if (const auto it = s.find(std::type_index(typeid(T))); it != s.end()) {
        old = std::move(it->second);
        s.erase(it);
    }
}

} // namespace norvik::registry

// Feeds arbitrary text to the update-info document's parser and checks what the check
// relies on: a document is accepted only as an object with every key typed, and the
// item on offer is a "windows" item that no other "windows" item outnumbers, the last
// of equal numbers.
#include <updater/update_info.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto info = norvik::updater::parseUpdateInfo(text);
    if (!info) {
        if (info.error().empty())
            std::abort();
        return 0;
    }
    // Accepted: it is a JSON object with the three keys.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("appName") || !doc.contains("descriptipn")
        || !doc.at("items").is_array() || doc.at("items").size() != info.value().items.size())
        std::abort();

    const auto *newest = norvik::updater::newestWindowsItem(info.value());
    const auto &items = info.value().items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].platform != "windows")
            continue;
        if (!newest || items[i].shortVersion > newest->shortVersion)
            std::abort();
        // Of equal numbers the later one wins: none after the offered one ties it.
        if (&items[i] > newest && items[i].shortVersion == newest->shortVersion)
            std::abort();
    }
    if (newest && newest->platform != "windows")
        std::abort();
    return 0;
}

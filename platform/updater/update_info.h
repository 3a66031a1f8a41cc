#pragma once
// The update-info document the update server serves: the application's name, a
// description and one item per published version and platform. Every key is required
// with its type; a document that breaks this is refused as a whole.

#include <updater/parsed.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norvik::updater {

struct ReleaseChange
{
    std::optional<std::string> type; // null in the document: a change without a kind
    std::string message;
    bool operator==(const ReleaseChange &) const = default;
};

struct ReleaseItem
{
    std::string version;       // as shown to the member
    std::int64_t shortVersion; // compared with the running application's number
    std::vector<ReleaseChange> changes;
    std::string date;
    bool mandatory = false;
    std::string url;      // the release folder, without a trailing "/"
    std::string platform; // only "windows" items are offered
    bool operator==(const ReleaseItem &) const = default;
};

struct UpdateInfo
{
    std::string appName;
    std::string description; // "descriptipn" in the document
    std::vector<ReleaseItem> items;
};

// Deeper nesting than this is no document of ours; refusing it keeps the parser off the
// edge of the stack.
inline constexpr int kMaxDocumentDepth = 64;

[[nodiscard]] Parsed<UpdateInfo> parseUpdateInfo(std::string_view text);

// The item on offer: among the "windows" items, the one with the greatest short
// version; of equal numbers, the later one in the list. Nothing when there is none.
[[nodiscard]] const ReleaseItem *newestWindowsItem(const UpdateInfo &info);

} // namespace norvik::updater

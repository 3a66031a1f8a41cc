#include <updater/update_info.h>

#include <json/json_depth.h>
#include <updater/json_fields.h>

namespace norvik::updater {

using namespace json_fields;

namespace {

ReleaseItem itemOf(const Json &v, const std::string &where)
{
    if (!v.is_object())
        refuse(where, "is not an object");
    ReleaseItem item;
    item.version = text(v, "version", where);
    item.shortVersion = wholeNumber(v, "shortVersion", where);
    const Json &changes = array(v, "changes", where);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::string at = where + ".changes[" + std::to_string(i) + "]";
        if (!changes[i].is_object())
            refuse(at, "is not an object");
        item.changes.push_back(ReleaseChange{textOrNull(changes[i], "type", at), text(changes[i], "message", at)});
    }
    item.date = text(v, "date", where);
    item.mandatory = yesNo(v, "mandatory", where);
    item.url = text(v, "url", where);
    item.platform = text(v, "platform", where);
    return item;
}

} // namespace

Parsed<UpdateInfo> parseUpdateInfo(std::string_view text)
{
    if (json::nestsDeeperThan(text, kMaxDocumentDepth))
        return Parsed<UpdateInfo>::failure("the update-info document nests too deep");
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded())
        return Parsed<UpdateInfo>::failure("the update-info document is not JSON");
    try {
        const std::string where = "update-info";
        if (!doc.is_object())
            refuse(where, "is not an object");
        UpdateInfo info;
        info.appName = json_fields::text(doc, "appName", where);
        info.description = json_fields::text(doc, "descriptipn", where);
        const Json &items = array(doc, "items", where);
        info.items.reserve(items.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            info.items.push_back(itemOf(items[i], where + ".items[" + std::to_string(i) + "]"));
        return Parsed<UpdateInfo>::ok(std::move(info));
    } catch (const Refused &refused) {
        return Parsed<UpdateInfo>::failure(refused.what());
    }
}

const ReleaseItem *newestWindowsItem(const UpdateInfo &info)
{
    const ReleaseItem *newest = nullptr;
    for (const ReleaseItem &item : info.items) {
        if (item.platform == "windows" && (!newest || item.shortVersion >= newest->shortVersion))
            newest = &item;
    }
    return newest;
}

} // namespace norvik::updater

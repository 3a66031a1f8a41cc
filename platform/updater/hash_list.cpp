/*
 * Turns the text of a hash list into entries in the order of the list, or into one refusal: the
 * readers in json_fields throw Refused at the first bad entry and the catch at the end makes a
 * failed result of it, so a caller gets the whole list or nothing.
 */
#include <updater/hash_list.h>

#include <json/json_depth.h>
#include <updater/json_fields.h>
#include <updater/update_info.h>

namespace norvik::updater {

using namespace json_fields;

Parsed<std::vector<HashEntry>> parseHashList(std::string_view text)
{
    using Result = Parsed<std::vector<HashEntry>>;
    if (json::nestsDeeperThan(text, kMaxDocumentDepth))
        return Result::failure("hashes.json nests too deep");
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded())
        return Result::failure("hashes.json is not JSON");
    if (!doc.is_array())
        return Result::failure("hashes.json is not a list");
    try {
        std::vector<HashEntry> entries;
        entries.reserve(doc.size());
        for (std::size_t i = 0; i < doc.size(); ++i) {
            // Put in front of a refusal, so that an entry at index 2 without a length reads:
            // hashes.json[2]: the key "length" is missing.
            const std::string where = "hashes.json[" + std::to_string(i) + "]";
            const Json &v = doc[i];
            if (!v.is_object())
                refuse(where, "is not an object");
            HashEntry entry;
            entry.path = json_fields::text(v, "path", where);
            entry.calculatedHash = json_fields::text(v, "calculatedHash", where);
            const std::int64_t length = wholeNumber(v, "length", where);
            // Zero passes, for an empty file. wholeNumber() has already refused values above the
            // int64 maximum, so the conversion keeps the number.
            if (length < 0)
                refuse(where, "\"length\" is negative");
            entry.length = std::uint64_t(length);
            entries.push_back(std::move(entry));
        }
        return Result::ok(std::move(entries));
    } catch (const Refused &refused) {
        return Result::failure(refused.what());
    }
}

} // namespace norvik::updater

#pragma once
// "hashes.json" of a release folder: one entry per file of the release with its path
// below the application's folder ("\" as separator), the Base64 of its BLAKE2b-512
// digest and its length. Every key is required with its type.

#include <updater/parsed.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norvik::updater {

struct HashEntry
{
    std::string path;           // as the server wrote it
    std::string calculatedHash; // Base64 of the BLAKE2b-512 digest
    std::uint64_t length = 0;   // bytes
    bool operator==(const HashEntry &) const = default;
};

[[nodiscard]] Parsed<std::vector<HashEntry>> parseHashList(std::string_view text);

} // namespace norvik::updater

// Feeds arbitrary text to the "hashes.json" parser and every path it yields to the
// confinement rule, and checks the promise the download and the install rely on: a
// path that is let through is relative, climbs nowhere, names no drive and does not lead
// into the updater's own folders. The raw input is also tried as a single path.
#include <updater/hash_list.h>
#include <updater/release_path.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void checkConfined(std::string_view original)
{
    const auto relative = norvik::updater::relativeReleasePath(original);
    if (!relative)
        return;
    const std::string &p = relative.value();
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string::npos
        || p.find(':') != std::string::npos || p.find("//") != std::string::npos)
        std::abort();
    std::size_t start = 0;
    bool first = true;
    while (start <= p.size()) {
        std::size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        const std::string_view segment(p.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == ".." || segment.back() == '.' || segment.back() == ' ')
            std::abort();
        for (const char c : segment) {
            if ((unsigned char)c < 0x20)
                std::abort();
        }
        if (first) {
            std::string lower(segment);
            for (char &c : lower)
                c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (lower == "update" || lower == ".updater")
                std::abort();
        }
        first = false;
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    checkConfined(text);
    const auto list = norvik::updater::parseHashList(text);
    if (!list)
        return 0;
    for (const auto &entry : list.value())
        checkConfined(entry.path);
    // The list as a whole is refused when any path is, and never holds a path twice.
    const auto all = norvik::updater::relativeReleasePaths(list.value());
    if (all) {
        for (const auto &entry : list.value()) {
            if (!norvik::updater::relativeReleasePath(entry.path))
                std::abort();
        }
        for (std::size_t i = 0; i < all.value().size(); ++i)
            for (std::size_t j = i + 1; j < all.value().size(); ++j)
                if (all.value()[i] == all.value()[j])
                    std::abort();
    }
    return 0;
}

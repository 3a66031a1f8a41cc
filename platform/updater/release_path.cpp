/*
 * Turns the paths of a hash list into relative ones with "/" between segments, judging the text
 * alone and never touching the disk. A path is cut into segments that are tested one by one and
 * joined again, and the list form then looks for clashes among the results. The first refusal ends
 * the work, so a caller gets a full list or a reason, never a part.
 */
#include <updater/release_path.h>

#include <algorithm>
#include <unordered_set>

namespace norvik::updater {

namespace {

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Folds only A to Z; other bytes must match exactly. The size test comes first because std::equal
// reads as many characters of b as a has.
bool sameAsciiFolded(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

Parsed<std::string> relativeReleasePath(std::string_view path)
{
    using Result = Parsed<std::string>;
    const auto refuse = [&](std::string_view why) {
        return Result::failure("refused path \"" + std::string(path) + "\": " + std::string(why));
    };
    if (path.empty())
        return refuse("empty");
    if (isSeparator(path.front()))
        return refuse("not relative");
    for (const char c : path) {
        if (c == ':')
            return refuse("names a drive or a stream");
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
        // be refused as a control character.
        if ((unsigned char)c < 0x20 || c == 0x7f)
            return refuse("holds a control character");
    }
    std::string out;
    out.reserve(path.size());
    std::size_t start = 0;
    bool first = true;
    // The "<=" gives a trailing separator its empty last segment: for "a/" start becomes 2, the
    // size, and the path is refused. For "a/b" start ends at 4 and the loop stops.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::string_view segment = path.substr(start, end - start);
        if (segment.empty())
            return refuse("has an empty segment");
        if (segment == "." || segment == "..")
            return refuse("has a \".\" or \"..\" segment");
        if (segment.back() == '.' || segment.back() == ' ')
            return refuse("has a segment ending in a dot or a space");
        // Only the first segment counts: "Update/x" is refused, "data/update" passes.
        if (first && (sameAsciiFolded(segment, kUpdateFolderName) || sameAsciiFolded(segment, kStateFolderName)))
            return refuse("leads into the updater's own folders");
        if (!first)
            out += '/';
        out += segment;
        first = false;
        start = end + 1;
    }
    return Result::ok(std::move(out));
}

Parsed<std::vector<std::string>> relativeReleasePaths(const std::vector<HashEntry> &entries)
{
    using Result = Parsed<std::vector<std::string>>;
    std::vector<std::string> paths;
    paths.reserve(entries.size());
    std::unordered_set<std::string> seen;
    for (const HashEntry &entry : entries) {
        Parsed<std::string> relative = relativeReleasePath(entry.path);
        if (!relative)
            return Result::failure(relative.error());
        // The set holds the joined form, so "a\b" and "a/b" count as the same file. It takes a
        // copy, which leaves the value intact for the move below.
        if (!seen.insert(relative.value()).second)
            return Result::failure("hashes.json lists \"" + relative.value() + "\" twice");
        paths.push_back(std::move(relative).value());
    }
    // A file cannot also be a folder of another file.
    for (const std::string &p : paths) {
        // For "a/b/c" this looks up "a", then "a/b". It needs the complete set, as the clashing
        // entry may come later in the list.
        for (std::size_t slash = p.find('/'); slash != std::string::npos; slash = p.find('/', slash + 1)) {
            if (seen.count(p.substr(0, slash)))
                return Result::failure("hashes.json lists \"" + p.substr(0, slash)
                                       + "\" both as a file and as a folder");
        }
    }
    return Result::ok(std::move(paths));
}

} // namespace norvik::updater

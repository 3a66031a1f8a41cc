#pragma once
// Where a path of "hashes.json" may lead: only to a file below the application's folder.
// This is the lexical half of the rule (the folder's links are judged where the folder
// is known, see AppFolder): the text alone must name a relative path that cannot climb
// out, whatever system reads it.

#include <updater/hash_list.h>
#include <updater/parsed.h>

#include <string>
#include <string_view>
#include <vector>

namespace norvik::updater {

// Downloads wait in this folder inside the application's folder, at their relative
// paths; no release file may be installed into it.
inline constexpr std::string_view kUpdateFolderName = "update";
// The updater's own files (journal, partial downloads, the old files during an
// install) sit in this folder inside the update folder; no release file may be
// downloaded into it.
inline constexpr std::string_view kStateFolderName = ".updater";

// The path as segments joined by "/", or why it is refused. "\" and "/" both separate
// segments (both do on Windows). Refused: an empty path; a leading separator (absolute,
// root-relative or UNC); a ":" anywhere (drive letters, alternate streams); control
// characters; empty segments; segments that are "." or "..", or that end in a dot or a
// space (Windows drops those, so "..." or ".. " would climb); a first segment naming
// the update folder or the updater's own folder.
[[nodiscard]] Parsed<std::string> relativeReleasePath(std::string_view path);

// The relative path of every entry, in order; refused as a whole when any one is
// refused, when two entries name the same file, or when one names a folder of another.
[[nodiscard]] Parsed<std::vector<std::string>> relativeReleasePaths(const std::vector<HashEntry> &entries);

} // namespace norvik::updater

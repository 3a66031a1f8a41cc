#pragma once
// How deep a JSON text nests, found before it is parsed: a text of a million '[' is
// refused in one linear pass instead of taking the parser, and the value's destructor,
// off the edge of the stack. Header only, so that targets built alone (the fuzzers)
// take it with an include path.

#include <string_view>

namespace norvik::json {

// Whether brackets nest deeper than maxDepth, counted outside strings. The text need not
// be valid JSON: the parser judges that afterwards.
[[nodiscard]] inline bool nestsDeeperThan(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '[':
        case '{':
            if (++depth > maxDepth)
                return true;
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
    return false;
}

} // namespace norvik::json

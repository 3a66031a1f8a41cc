#pragma once

#include <QString>

#include <string_view>

namespace norvik::log {

// The longest stretch of outside text one log line carries.
inline constexpr qsizetype kDefaultLimit = 160;

// Text a peer sent (a server's message, a namespace, a reason phrase), made fit for one
// log line: control characters, quotes and backslashes escaped, bytes that are not UTF-8
// shown as \xNN, and at most `limit` characters kept, with the size of what was cut. So
// a hostile peer can neither forge the next log line nor flood the log. Print the
// result with noquote(): it is already escaped.
[[nodiscard]] QString outsideText(std::string_view text, qsizetype limit = kDefaultLimit);
[[nodiscard]] QString outsideText(const QString &text, qsizetype limit = kDefaultLimit);

} // namespace norvik::log

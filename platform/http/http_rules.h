#pragma once
// Rules of HTTP that every client of the tree applies the same way.

#include <QByteArray>

namespace norvik::http {

// A status whose reply names another address to go to (Location).
[[nodiscard]] constexpr bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Whether a text may go into a header line as it is: a line break would end the header
// and let the rest of the text smuggle in headers (or a body) of its own.
[[nodiscard]] inline bool headerSafe(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\0');
}

} // namespace norvik::http

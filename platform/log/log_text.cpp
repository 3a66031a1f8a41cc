#include <log/log_text.h>

#include <QList>

namespace norvik::log {

namespace {

void appendHex(QString &out, char prefix, uint value, int digits)
{
    out += QLatin1Char('\\');
    out += QLatin1Char(prefix);
    out += QString::number(value, 16).rightJustified(digits, QLatin1Char('0'));
}

// Appends one code point, escaped when it could break or fake a line.
void appendEscaped(QString &out, char32_t c)
{
    switch (c) {
    case U'\n': out += QLatin1String("\\n"); return;
    case U'\r': out += QLatin1String("\\r"); return;
    case U'\t': out += QLatin1String("\\t"); return;
    case U'\\': out += QLatin1String("\\\\"); return;
    case U'"': out += QLatin1String("\\\""); return;
    default: break;
    }
    // C0 and C1 controls, DEL, and the Unicode line and paragraph separators and the
    // bidirectional controls, which can make a line read other than it is.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029
                         || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
    if (control) {
        if (c <= 0xFF)
            appendHex(out, 'x', c, 2);
        else
            appendHex(out, 'u', c, 4);
        return;
    }
    out += QString::fromUcs4(&c, 1);
}

QString finish(QString escaped, qsizetype cutCharacters)
{
    if (cutCharacters > 0)
        escaped += QStringLiteral("...(%1 more characters)").arg(cutCharacters);
    return escaped;
}

} // namespace

QString outsideText(const QString &text, qsizetype limit)
{
    QString out;
    qsizetype kept = 0;
    qsizetype total = 0;
    const auto ucs4 = text.toUcs4();
    for (const char32_t c : ucs4) {
        ++total;
        if (kept < limit) {
            appendEscaped(out, c);
            ++kept;
        }
    }
    return finish(std::move(out), total - kept);
}

QString outsideText(std::string_view text, qsizetype limit)
{
    // Decoded piece by piece, so that a byte that is not UTF-8 shows as itself.
    QString out;
    qsizetype kept = 0;
    qsizetype total = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80           ? 1
                             : (byte >> 5) == 0x6  ? 2
                             : (byte >> 4) == 0xE  ? 3
                             : (byte >> 3) == 0x1E ? 4
                                                   : 0;
        char32_t c = 0;
        bool valid = length > 0 && i + length <= text.size();
        if (valid) {
            c = length == 1 ? byte : byte & (0x7F >> length);
            for (std::size_t k = 1; k < length && valid; ++k) {
                const auto next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                c = (c << 6) | (next & 0x3F);
            }
            // Overlong forms, surrogates and values past Unicode are not UTF-8.
            static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
            valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        }
        ++total;
        if (!valid) {
            if (kept < limit) {
                appendHex(out, 'x', byte, 2);
                ++kept;
            }
            ++i;
            continue;
        }
        if (kept < limit) {
            appendEscaped(out, c);
            ++kept;
        }
        i += length;
    }
    return finish(std::move(out), total - kept);
}

} // namespace norvik::log

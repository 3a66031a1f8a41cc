/*
 * Puts up to two values into a text pattern.
 */
#include <updater/update_texts.h>

namespace norvik::updater {

QString UpdateTexts::fill(const QString &pattern, const QString &first, const QString &second)
{
    QString out;
    qsizetype from = 0;
    int filled = 0;
    for (;;) {
        const qsizetype at = pattern.indexOf(QLatin1String("{}"), from);
        if (at < 0 || filled == 2)
            break;
        out += pattern.mid(from, at - from);
        out += filled == 0 ? first : second;
        ++filled;
        // The search goes on in the pattern, so a "{}" inside an inserted value stays as it is.
        from = at + 2;
    }
    return out + pattern.mid(from);
}

} // namespace norvik::updater

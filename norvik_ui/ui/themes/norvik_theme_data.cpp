/*
 * Finds, removes and replaces theme extensions in a list of QVariants, using the stored type of
 * each as its key. The QML readers share one search, and the two editing methods work on a copy of
 * the theme, so the original is not changed.
 */
#include <ui/themes/norvik_theme_data.h>

namespace norvik {

namespace {

// Returns the first match, so a second value of the same type later in the list is not seen.
template<class T>
QVariant find(const QVariantList &list)
{
    for (const QVariant &e : list) {
        if (e.metaType() == QMetaType::fromType<T>())
            return e;
    }
    // An invalid QVariant, which QML reads as undefined.
    return {};
}

// Accepts the class name or the short property name, with exact case: "ovalResim" matches,
// "ovalresim" does not. Other names give an invalid type, which the caller checks.
QMetaType kindType(const QString &kind)
{
    if (kind == QLatin1String("ZunoTheme") || kind == QLatin1String("zuno"))
        return QMetaType::fromType<ZunoTheme>();
    if (kind == QLatin1String("TableTheme") || kind == QLatin1String("table"))
        return QMetaType::fromType<TableTheme>();
    if (kind == QLatin1String("NorvikButtonTheme") || kind == QLatin1String("button"))
        return QMetaType::fromType<NorvikButtonTheme>();
    if (kind == QLatin1String("NorvikCardTheme") || kind == QLatin1String("card"))
        return QMetaType::fromType<NorvikCardTheme>();
    if (kind == QLatin1String("NorvikOvalResimTheme") || kind == QLatin1String("ovalResim"))
        return QMetaType::fromType<NorvikOvalResimTheme>();
    return {};
}

} // namespace

QVariant NorvikThemeData::qmlZuno() const
{
    return find<ZunoTheme>(extensions);
}
QVariant NorvikThemeData::qmlTable() const
{
    return find<TableTheme>(extensions);
}
QVariant NorvikThemeData::qmlButton() const
{
    return find<NorvikButtonTheme>(extensions);
}
QVariant NorvikThemeData::qmlCard() const
{
    return find<NorvikCardTheme>(extensions);
}
QVariant NorvikThemeData::qmlOvalResim() const
{
    return find<NorvikOvalResimTheme>(extensions);
}

NorvikThemeData NorvikThemeData::withoutExtension(const QString &kind) const
{
    NorvikThemeData copy = *this;
    const QMetaType type = kindType(kind);
    if (!type.isValid()) {
        qCWarning(lcNorvikTheme) << "no theme extension kind" << kind;
        return copy;
    }
    // Removes every entry of the type, not just the first; a type that is not in the list leaves
    // the copy equal to the original.
    copy.extensions.removeIf([&](const QVariant &e) { return e.metaType() == type; });
    return copy;
}

NorvikThemeData NorvikThemeData::withExtension(const QVariant &raw) const
{
    NorvikThemeData copy = *this;
    // The type check runs on the result of plain(), not on the raw value that came in.
    const QVariant ext = theme::plain(raw);
    const QMetaType type = ext.metaType();
    const bool known = type == QMetaType::fromType<ZunoTheme>() || type == QMetaType::fromType<TableTheme>()
                       || type == QMetaType::fromType<NorvikButtonTheme>()
                       || type == QMetaType::fromType<NorvikCardTheme>()
                       || type == QMetaType::fromType<NorvikOvalResimTheme>();
    if (!known) {
        qCWarning(lcNorvikTheme) << "not a theme extension:" << raw;
        return copy;
    }
    // Replacing in place keeps the order, which counts in operator==. Removing zuno from {zuno,
    // table} and adding it again gives {table, zuno}, which is not equal to the first list.
    for (QVariant &e : copy.extensions) {
        if (e.metaType() == type) {
            e = ext;
            return copy;
        }
    }
    copy.extensions.append(ext);
    return copy;
}

} // namespace norvik

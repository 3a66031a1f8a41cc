/*
 * Holds the theme in force in one process-wide object and turns loosely typed QML values into
 * theme values. The factories and resolvers unwrap a QVariant and build a typed theme from it; the
 * resolvers then combine that with an ambient theme and hand back a plain map. After construction
 * m_current changes only in setCurrent, which also empties m_buttons, because the entries
 * cachedButton keeps there were computed from the previous theme.
 */
#include <ui/themes/norvik_themes.h>

#include <ui/themes/theme_resolve.h>

namespace norvik {

NorvikThemes::NorvikThemes(QObject *parent) : QObject(parent), m_current(NorvikLightTheme()) {}

NorvikThemes *NorvikThemes::instance()
{
    // Created on first use and not deleted here, so the pointer outlives QML engines that come and
    // go.
    static NorvikThemes *themes = new NorvikThemes;
    return themes;
}

NorvikThemes *NorvikThemes::create(QQmlEngine *, QJSEngine *engine)
{
    NorvikThemes *themes = instance();
    // Without this the engine would own what create returns and delete it at its own teardown,
    // leaving instance() with a dangling pointer.
    engine->setObjectOwnership(themes, QJSEngine::CppOwnership);
    return themes;
}

void NorvikThemes::setCurrent(const NorvikThemeData &theme)
{
    if (theme == m_current)
        return;
    m_current = theme;
    // The new theme and the empty cache must both be in place before the signal, or a handler that
    // calls cachedButton would get values of the old theme.
    m_buttons.clear();
    Q_EMIT currentChanged();
}

void NorvikThemes::useDark(bool dark)
{
    // A fresh theme each time, as the shell rebuilds its themes on every change.
    setCurrent(dark ? NorvikDarkTheme() : NorvikLightTheme());
}

NorvikButtonTheme NorvikThemes::buttonTheme(const QVariant &fields) const
{
    return NorvikButtonTheme::fromMap(theme::asMap(fields, "button theme"));
}

NorvikCardTheme NorvikThemes::cardTheme(const QVariant &fields) const
{
    return NorvikCardTheme::fromMap(theme::asMap(fields, "card theme"));
}

NorvikOvalResimTheme NorvikThemes::ovalResimTheme(const QVariant &fields) const
{
    return NorvikOvalResimTheme::fromMap(theme::asMap(fields, "oval picture theme"));
}

ZunoTheme NorvikThemes::zunoTheme(const QVariant &fields) const
{
    return ZunoTheme::fromMap(theme::asMap(fields, "Zuno theme"));
}

TableTheme NorvikThemes::tableTheme(const QVariant &fields) const
{
    return TableTheme::fromMap(theme::asMap(fields, "table theme"));
}

NorvikThemeData NorvikThemes::ambientOr(const QVariant &ambient) const
{
    const QVariant v = theme::plain(ambient);
    if (v.metaType() == QMetaType::fromType<NorvikThemeData>())
        return v.value<NorvikThemeData>();
    return m_current;
}

QVariantMap NorvikThemes::resolveButton(const QVariant &theme, const QVariant &ambient) const
{
    return theme::toMap(theme::resolveButton(given<NorvikButtonTheme>(theme), ambientOr(ambient)));
}

std::shared_ptr<const theme::ResolvedButton> NorvikThemes::cachedButton(const QVariant &raw)
{
    const std::optional<NorvikButtonTheme> b = given<NorvikButtonTheme>(raw);
    // An absent theme equals another absent one, so buttons without a theme share an entry too.
    for (const CachedButton &c : std::as_const(m_buttons)) {
        if (c.theme == b)
            return c.resolved;
    }
    // Pages use a handful of button themes; a bound keeps a page that makes themes
    // on the fly from growing the list.
    if (m_buttons.size() >= 64)
        m_buttons.removeFirst();
    auto resolved = std::make_shared<const theme::ResolvedButton>(theme::resolveButton(b, m_current));
    m_buttons.append({b, resolved});
    return resolved;
}

QVariantMap NorvikThemes::resolveCard(const QVariant &theme, const QVariant &ambient) const
{
    return theme::toMap(theme::resolveCard(given<NorvikCardTheme>(theme), ambientOr(ambient)));
}

QVariantMap NorvikThemes::resolveOvalResim(const QVariant &theme, const QVariant &ambient) const
{
    return theme::toMap(theme::resolveOvalResim(given<NorvikOvalResimTheme>(theme), ambientOr(ambient)));
}

} // namespace norvik

#pragma once

// NorvikThemes: the ambient theme and the theme factories, for QML and C++.
//
// QML API (singleton `NorvikThemes`, `import Norvik.Ui`):
//   current                  the theme in force (norvikThemeData); widgets read it. May be
//                            set to any theme, also one without some extensions.
//   isDark                   whether `current` is a dark theme.
//   light(), dark()          fresh NorvikLightTheme() / NorvikDarkTheme() on every call.
//   useDark(bool)            makes the dark (true) or the light (false) theme current;
//                            the shell calls it when the platform brightness changes.
//
//   Factories: each takes a JS object with the fields of the extension (any subset,
//   unknown keys are reported on the console) and returns the value type.
//   buttonTheme({textColor, outlineColor, backgroundColor, borderColor, outlineWidth,
//                fontSize, radius, elevation, textShadows, borderRadius, padding,
//                textAlign, fontWeight})
//   cardTheme({backgroundColor, borderColor, border, shadowColor, radius, spacing,
//              shadowBlur, constraints, borderRadius, padding, margin, shadows,
//              mainAxisAlignment, crossAxisAlignment})
//   ovalResimTheme({borderColor, radius, borderWidth})
//   zunoTheme({...}), tableTheme({color1 ... color8})
//
//   Shapes of the values (see theme_values.h for the whole list):
//     colour   "white" | "#2196F3" | "#AARRGGBB" | Qt.rgba(...) | 0xAARRGGBB
//     insets   5 | {left, top, right, bottom} | {horizontal, vertical} | {all}
//     radii    5 | {topLeft, topRight, bottomLeft, bottomRight} | {all}
//     border   {color, width} | {left: {color, width}, top: ..., right: ..., bottom: ...}
//     constraints {minWidth, maxWidth, minHeight, maxHeight}
//     textShadows [{color, offsetX, offsetY, blurRadius}]
//     shadows  [{color, offsetX, offsetY, blurRadius, spreadRadius, blurStyle}]
//     fontWeight 100..900 | Font.Bold | "bold"; textAlign "center" | Text.AlignHCenter ...
//   Example: NorvikThemes.buttonTheme({textColor: "white", backgroundColor: "#2196F3",
//            fontSize: 12, padding: 3, elevation: 3, borderColor: "#448AFF"})
//   Each extension value has lerp(other, t); a card theme also has copyWith({...}).
//
//   Resolvers used by the kit's widgets (plain objects of the values they draw with):
//   resolveButton(theme, ambient), resolveCard(theme, ambient),
//   resolveOvalResim(theme, ambient). `theme` may be the value type, a plain JS object
//   of the same fields, or undefined; `ambient` is normally NorvikThemes.current.

#include <ui/themes/norvik_theme_data.h>

#include <QObject>
#include <QQmlEngine>
#include <qqmlintegration.h>

#include <memory>

namespace norvik {

namespace theme {
struct ResolvedButton;
}

class NorvikThemes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(norvik::NorvikThemeData current READ current WRITE setCurrent NOTIFY currentChanged FINAL)
    Q_PROPERTY(bool isDark READ isDark NOTIFY currentChanged FINAL)
public:
    static NorvikThemes *instance();
    static NorvikThemes *create(QQmlEngine *, QJSEngine *);

    [[nodiscard]] const NorvikThemeData &current() const { return m_current; }
    void setCurrent(const NorvikThemeData &theme);
    [[nodiscard]] bool isDark() const { return m_current.dark; }

    Q_INVOKABLE norvik::NorvikThemeData light() const { return NorvikLightTheme(); }
    Q_INVOKABLE norvik::NorvikThemeData dark() const { return NorvikDarkTheme(); }
    Q_INVOKABLE void useDark(bool dark);

    Q_INVOKABLE norvik::NorvikButtonTheme buttonTheme(const QVariant &fields) const;
    Q_INVOKABLE norvik::NorvikCardTheme cardTheme(const QVariant &fields) const;
    Q_INVOKABLE norvik::NorvikOvalResimTheme ovalResimTheme(const QVariant &fields) const;
    Q_INVOKABLE norvik::ZunoTheme zunoTheme(const QVariant &fields) const;
    Q_INVOKABLE norvik::TableTheme tableTheme(const QVariant &fields) const;

    Q_INVOKABLE QVariantMap resolveButton(const QVariant &theme, const QVariant &ambient = {}) const;
    Q_INVOKABLE QVariantMap resolveCard(const QVariant &theme, const QVariant &ambient = {}) const;
    Q_INVOKABLE QVariantMap resolveOvalResim(const QVariant &theme, const QVariant &ambient = {}) const;

    // What resolveButton(theme) gives under the current theme, for the button's C++ side:
    // buttons with equal themes share one result, made once and dropped when the
    // current theme changes.
    [[nodiscard]] std::shared_ptr<const theme::ResolvedButton> cachedButton(const QVariant &theme);

    // A widget's `theme` property as the extension T: the value type itself, a plain
    // object of its fields, or nothing (undefined, null, or anything else).
    template<class T>
    [[nodiscard]] static std::optional<T> given(const QVariant &raw);

Q_SIGNALS:
    void currentChanged();

private:
    explicit NorvikThemes(QObject *parent = nullptr);
    [[nodiscard]] NorvikThemeData ambientOr(const QVariant &ambient) const;

    NorvikThemeData m_current;
    struct CachedButton
    {
        std::optional<NorvikButtonTheme> theme;
        std::shared_ptr<const theme::ResolvedButton> resolved;
    };
    QList<CachedButton> m_buttons;
};

template<class T>
std::optional<T> NorvikThemes::given(const QVariant &raw)
{
    const QVariant v = theme::plain(raw);
    if (v.metaType() == QMetaType::fromType<T>())
        return v.value<T>();
    if (v.metaType() == QMetaType::fromType<QVariantMap>())
        return T::fromMap(v.toMap());
    if (!theme::isAbsent(v))
        qCWarning(lcNorvikTheme) << "ignoring a theme of another kind:" << v;
    return std::nullopt;
}

} // namespace norvik

#pragma once

#include <ui/themes/norvik_base_theme.h>
#include <ui/themes/norvik_button_theme.h>
#include <ui/themes/norvik_card_theme.h>
#include <ui/themes/norvik_oval_resim_theme.h>
#include <ui/themes/norvik_theme.h>
#include <ui/themes/table_theme.h>

#include <QObject>
#include <qqmlintegration.h>

namespace norvik {

// A complete theme: the base settings (the look of the controls the kit uses) and the
// list of theme extensions, which widgets look up by type. Any extension may be
// missing; every reader handles that.
//
// QML: brightness ("light" | "dark"), dark (bool), base (norvikBaseTheme),
// extensions (the list), and the extensions by type as zuno, table, button, card,
// ovalResim (undefined when missing). withoutExtension(kind) and withExtension(value)
// give a copy with one extension removed or replaced (kind: "ZunoTheme",
// "TableTheme", "NorvikButtonTheme", "NorvikCardTheme", "NorvikOvalResimTheme").
class NorvikThemeData
{
    Q_GADGET
    QML_VALUE_TYPE(norvikThemeData)
    Q_PROPERTY(QString brightness READ brightness FINAL)
    Q_PROPERTY(bool dark MEMBER dark FINAL)
    Q_PROPERTY(norvik::NorvikBaseTheme base MEMBER base FINAL)
    Q_PROPERTY(QVariantList extensions MEMBER extensions FINAL)
    Q_PROPERTY(QVariant zuno READ qmlZuno FINAL)
    Q_PROPERTY(QVariant table READ qmlTable FINAL)
    Q_PROPERTY(QVariant button READ qmlButton FINAL)
    Q_PROPERTY(QVariant card READ qmlCard FINAL)
    Q_PROPERTY(QVariant ovalResim READ qmlOvalResim FINAL)
public:
    bool dark = false;
    NorvikBaseTheme base;
    QVariantList extensions;

    [[nodiscard]] QString brightness() const { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

    // The extension of type T, or nothing when the theme carries none.
    template<class T>
    [[nodiscard]] std::optional<T> extension() const
    {
        for (const QVariant &e : extensions) {
            if (e.metaType() == QMetaType::fromType<T>())
                return e.value<T>();
        }
        return std::nullopt;
    }

    Q_INVOKABLE norvik::NorvikThemeData withoutExtension(const QString &kind) const;
    Q_INVOKABLE norvik::NorvikThemeData withExtension(const QVariant &extension) const;

    bool operator==(const NorvikThemeData &) const = default;

private:
    QVariant qmlZuno() const;
    QVariant qmlTable() const;
    QVariant qmlButton() const;
    QVariant qmlCard() const;
    QVariant qmlOvalResim() const;
};

// Fresh complete themes, built on every call; nothing is cached.
[[nodiscard]] NorvikThemeData NorvikLightTheme();
[[nodiscard]] NorvikThemeData NorvikDarkTheme();

} // namespace norvik

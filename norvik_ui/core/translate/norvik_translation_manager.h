#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <qqmlregistration.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace norvik {

class TranslationLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Turns the kit's texts into their translated and formatted form. The texts are the
// keys: a text without an entry comes back unchanged. One instance for the process,
// which QML sees as the singleton NorvikTranslationManager:
//   NorvikTranslationManager.tr("Kullanıcı Adı"), NorvikTranslationManager.capitalize(s)
// C++ code calls the free functions norvik::tr() and norvik::capitalize() below.
//
// Read from the translations (every level optional):
//   "tr" → "translations" → key → {"value", "variables", "default", "format"}
//   "tr" → "formatting" → "string_formats" → format name → operation name
// A value of another type than the structure expects counts as absent.
class NorvikTranslationManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // Unordered, unlike the client's Json: the files are only looked up by key and never
    // written back, so a sorted map serves better than keys kept in file order.
    using Tables = nlohmann::json;

    static NorvikTranslationManager *instance();
    static NorvikTranslationManager *create(QQmlEngine *, QJSEngine *);

    // Loads packaged assets in order; throws TranslationLoadError when one cannot be read
    // or does not hold a JSON object. A later file replaces top-level entries whole.
    static QCoro::Task<NorvikTranslationManager *> loadFromFiles(QStringList paths);
    // The replace rule of loadFromFiles, for an object already parsed.
    void merge(const Tables &object);

    [[nodiscard]] const Tables &translations() const { return m_translations; }

    Q_INVOKABLE QString translate(const QString &key) const;
    // The same lookup, under the name pages use for it.
    Q_INVOKABLE QString tr(const QString &text) const { return translate(text); }
    Q_INVOKABLE static QString capitalize(const QString &text);

    // The lookup over any translations object: what translate() does with its own.
    [[nodiscard]] static QString translate(const Tables &translations, const QString &key);
    // Applies the operation that "string_formats" maps `format` to; unchanged when none.
    [[nodiscard]] static QString applyStringFormat(const Tables &translations, const QString &text,
                                                   const QString &format);

private:
    NorvikTranslationManager() = default;
    Tables m_translations = Tables::object();
};

// The translation of a text (the text itself when there is none). Qualify the call
// (norvik::tr) inside QObject classes, whose own static tr() would be found first.
[[nodiscard]] QString tr(const QString &text);
// The first character in capitals and the rest in small letters, by the Unicode case
// mapping that ignores the locale (a small dotted i becomes I, not İ).
[[nodiscard]] QString capitalize(const QString &text);

// "packages/norvik_ui/..." -> ":/packages/norvik_ui/...": packaged assets keep their names.
[[nodiscard]] QString assetResourcePath(const QString &assetPath);

} // namespace norvik

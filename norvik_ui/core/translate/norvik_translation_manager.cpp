/*
 * Looks texts up in JSON tables merged into one process-wide manager and returns them translated,
 * filled in and formatted. Loading parses the files in order and merges each into the shared
 * tables, which later lookups read. A lookup walks from the top-level object to the entry of the
 * text, picks its value, replaces the placeholders, then applies the operation its format name
 * maps to. The helpers answer null or an empty string for an absent level, so a lookup in
 * incomplete tables falls back instead of throwing.
 */
#include <core/translate/norvik_translation_manager.h>

#include <QFile>

namespace norvik {

namespace {

using Tables = NorvikTranslationManager::Tables;

// The member `key` of `object` when both exist and the member has the wanted kind.
const Tables *member(const Tables *object, const std::string &key)
{
    // A null object is accepted, so lookups can be nested without a check at each level.
    if (!object || !object->is_object())
        return nullptr;
    const auto it = object->find(key);
    // The pointer leads into the tables themselves, so it must not be kept across a merge. A JSON
    // null member still gives a non-null pointer; callers check the kind.
    return it == object->end() ? nullptr : &*it;
}

const Tables *objectMember(const Tables *object, const std::string &key)
{
    const Tables *m = member(object, key);
    return m && m->is_object() ? m : nullptr;
}

QString textOf(const Tables *value)
{
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

// The text split at every single space, each piece changed, joined with `glue`. Two
// spaces in a row or one at either end give empty pieces, which stay empty.
QString eachWord(const QString &text, const QString &glue)
{
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        piece = capitalize(piece);
    return pieces.join(glue);
}

} // namespace

NorvikTranslationManager *NorvikTranslationManager::instance()
{
    static NorvikTranslationManager *manager = new NorvikTranslationManager; // never released
    return manager;
}

NorvikTranslationManager *NorvikTranslationManager::create(QQmlEngine *, QJSEngine *)
{
    // The engine must not delete an object that C++ callers share and that outlives it.
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

QString assetResourcePath(const QString &assetPath)
{
    return assetPath.startsWith(QLatin1Char(':')) ? assetPath : QStringLiteral(":/") + assetPath;
}

void NorvikTranslationManager::merge(const Tables &object)
{
    if (m_translations.empty()) {
        m_translations = object;
        return;
    }
    // Nothing is merged below the top level: after {"tr": A} and then {"tr": B}, only B is left
    // under "tr".
    for (auto it = object.begin(); it != object.end(); ++it)
        m_translations[it.key()] = it.value();
}

// Nothing here suspends, so the files are read before the call returns; a failure is rethrown when
// the task is awaited.
QCoro::Task<NorvikTranslationManager *> NorvikTranslationManager::loadFromFiles(QStringList paths)
{
    NorvikTranslationManager *manager = instance();
    for (const QString &path : paths) {
        QFile file(assetResourcePath(path));
        if (!file.open(QIODevice::ReadOnly))
            throw TranslationLoadError("cannot read the translation file " + path.toStdString());
        const QByteArray text = file.readAll();
        // With exceptions off, bad JSON comes back as a discarded value, which the next check
        // turns into the loader's own error.
        Tables parsed = Tables::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            throw TranslationLoadError("the translation file " + path.toStdString() + " does not hold a JSON object");
        // Merged file by file: when a later file fails, the entries of the earlier ones stay.
        manager->merge(parsed);
    }
    co_return manager;
}

QString NorvikTranslationManager::translate(const QString &key) const
{
    return translate(m_translations, key);
}

QString NorvikTranslationManager::translate(const Tables &translations, const QString &key)
{
    const Tables *entries = objectMember(objectMember(&translations, "tr"), "translations");
    const Tables *entry = objectMember(entries, key.toStdString());
    if (!entry)
        return key;

    const Tables *value = member(entry, "value");
    // An empty string counts as a value and is kept; only a missing or non-string value falls back
    // to the key, which is then filled and formatted like a value.
    QString text = value && value->is_string() ? textOf(value) : key;

    const Tables *variables = member(entry, "variables");
    if (variables && variables->is_array()) {
        // Every placeholder gets the one default; callers supply no values.
        const QString fill = textOf(member(entry, "default"));
        // "Hello {name}" with the variable "name" and the default "guest" gives "Hello guest";
        // without a default the placeholder is removed. Names are replaced in turn, so a
        // placeholder inside the default is filled too if its name comes later.
        for (const Tables &name : *variables) {
            if (name.is_string())
                text.replace(QLatin1Char('{') + textOf(&name) + QLatin1Char('}'), fill);
        }
    }

    const Tables *format = member(entry, "format");
    if (!format || !format->is_string())
        return text;
    return applyStringFormat(translations, text, textOf(format));
}

QString NorvikTranslationManager::applyStringFormat(const Tables &translations, const QString &text,
                                                    const QString &format)
{
    const Tables *formats =
        objectMember(objectMember(objectMember(&translations, "tr"), "formatting"), "string_formats");
    // An unmapped format name gives an empty operation, which matches no case below and leaves the
    // text as it is.
    const QString operation = textOf(member(formats, format.toStdString()));
    // QString's case mapping is Unicode's own, whatever the locale.
    if (operation == u"toUpperCase")
        return text.toUpper();
    if (operation == u"toLowerCase")
        return text.toLower();
    if (operation == u"capitalize")
        return capitalize(text);
    // Each space is replaced singly: "User  Name" with two spaces becomes "user__name".
    if (operation == u"snake_case")
        return QString(text).replace(QLatin1Char(' '), QLatin1Char('_')).toLower();
    if (operation == u"kebab-case")
        return QString(text).replace(QLatin1Char(' '), QLatin1Char('-')).toLower();
    if (operation == u"titleCase")
        return eachWord(text, QStringLiteral(" "));
    if (operation == u"camelCase")
        return eachWord(text, QString());
    return text;
}

QString NorvikTranslationManager::capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The first character is a whole code point: an emoji or a letter outside the basic
    // plane is not cut in half.
    const qsizetype first = text.at(0).isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate() ? 2 : 1;
    // The rest is lowered, not kept: "hELLO" becomes "Hello". Upper-casing can lengthen the text,
    // as "ß" becomes "SS".
    return text.left(first).toUpper() + text.mid(first).toLower();
}

QString tr(const QString &text)
{
    return NorvikTranslationManager::instance()->translate(text);
}

QString capitalize(const QString &text)
{
    return NorvikTranslationManager::capitalize(text);
}

} // namespace norvik

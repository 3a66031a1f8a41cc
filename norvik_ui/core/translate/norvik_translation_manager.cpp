#include "norvik_translation_manager.h"

#include "norvik_core_service.h"
#include "norvik_core_steps.h"

#include <QFile>

namespace norvik {

NorvikTranslationManager &NorvikTranslationManager::instance()
{
    static NorvikTranslationManager *manager = new NorvikTranslationManager; // never released
    return *manager;
}

QString assetResourcePath(const QString &assetPath)
{
    return assetPath.startsWith(QLatin1Char(':')) ? assetPath : QStringLiteral(":/") + assetPath;
}

void NorvikTranslationManager::merge(const nlohmann::json &object)
{
    if (m_translations.empty()) {
        m_translations = object;
        return;
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        m_translations[it.key()] = it.value();
}

QCoro::Task<NorvikTranslationManager *> NorvikTranslationManager::loadFromFiles(QStringList paths)
{
    NorvikTranslationManager &manager = instance();
    for (const QString &path : paths) {
        QFile file(assetResourcePath(path));
        if (!file.open(QIODevice::ReadOnly))
            throw TranslationLoadError("cannot read the translation file " + path.toStdString());
        const QByteArray text = file.readAll();
        nlohmann::json parsed = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            throw TranslationLoadError("the translation file " + path.toStdString() + " does not hold a JSON object");
        manager.merge(parsed);
    }
    co_return &manager;
}

namespace detail {
QCoro::Task<> cevirileriYukle()
{
    QStringList files;
    files << QStringLiteral("packages/norvik_ui/assets/translate/app_tr.json")
          << QStringLiteral("packages/norvik_ui/assets/translate/app_us.json");
    try {
        co_await NorvikTranslationManager::loadFromFiles(std::move(files));
    } catch (const TranslationLoadError &error) {
        throw StartupError(error.what());
    }
}
} // namespace detail

} // namespace norvik

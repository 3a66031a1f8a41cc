// The start-up's translation step: the kit's translation files, in order.
#include <core/translate/norvik_translation_manager.h>
#include <services/norvik_core_service.h>
#include <services/norvik_core_steps.h>

namespace norvik::detail {

QCoro::Task<> cevirileriYukle()
{
    QStringList files;
    files << QStringLiteral("packages/norvik_ui/assets/translate/app_tr.json")
          << QStringLiteral("packages/norvik_ui/assets/translate/app_us.json");
    try {
        co_await NorvikTranslationManager::loadFromFiles(std::move(files));
    } catch (const TranslationLoadError &error) {
        throw ServiceError(error.what());
    }
}

} // namespace norvik::detail

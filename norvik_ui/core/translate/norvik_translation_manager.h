#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace norvik {

class TranslationLoadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Turns the kit's texts into their translated form. One instance for the process.
class NorvikTranslationManager
{
public:
    static NorvikTranslationManager &instance();

    // Loads packaged assets in order; throws TranslationLoadError when one cannot be read
    // or does not hold a JSON object. A later file replaces top-level entries whole.
    static QCoro::Task<NorvikTranslationManager *> loadFromFiles(QStringList paths);
    // Same, for data already read (tests and the loader share it).
    void merge(const nlohmann::json &object);

    [[nodiscard]] const nlohmann::json &translations() const { return m_translations; }
    [[nodiscard]] QString languageCode() const { return QStringLiteral("tr"); }

private:
    NorvikTranslationManager() = default;
    nlohmann::json m_translations = nlohmann::json::object();
};

// "packages/norvik_ui/..." -> ":/packages/norvik_ui/...": packaged assets keep their names.
[[nodiscard]] QString assetResourcePath(const QString &assetPath);

} // namespace norvik

#pragma once
// The check of an update-info address: fetch the document, pick the newest "windows"
// item, compare its number with the running application's and, when it is newer, fetch
// its "hashes.json" and compare it with the installed files. Nothing when the running
// application is up to date; an UpdateCheckError for any failure.

#include <updater/app_folder.h>
#include <updater/update_offer.h>

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <stdexcept>

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

namespace norvik::updater {

class UpdateCheckError : public std::runtime_error
{
public:
    explicit UpdateCheckError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// A release its signed statement does not vouch for; the reason says which condition
// failed, what() the details for the log.
class ReleaseRefused : public UpdateCheckError
{
public:
    enum class Reason { Missing, TooLarge, Malformed, Signature, OtherVersion, OtherPlatform, Expired, OtherHashes };
    ReleaseRefused(Reason reason, const QString &why) : UpdateCheckError(why), m_reason(reason) {}
    [[nodiscard]] Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// What the check needs from the host: the running application's version number
// (nothing when it cannot tell), the folder that holds the installed program, and the
// public key that must have signed the release statement (empty: none is checked, and
// the update server's word is trusted).
struct CheckContext
{
    std::optional<qint64> runningVersion;
    AppFolder folder;
    QByteArray updateKey;
};

// The most the update-info document and "release.json" may hold.
inline constexpr std::uint64_t kSmallDocumentCap = 64 * 1024;
// The most "hashes.json" may hold: a few tens of thousands of files.
inline constexpr std::uint64_t kHashListCap = 8 * 1024 * 1024;

[[nodiscard]] QCoro::Task<std::optional<UpdateOffer>> checkForUpdate(QUrl address, CheckContext context);

} // namespace norvik::updater

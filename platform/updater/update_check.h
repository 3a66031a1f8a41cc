#pragma once
// The check of an update-info address: fetch the document, pick the newest "windows"
// item, compare its number with the running application's and, when it is newer, fetch
// its "hashes.json" and compare it with the installed files. Nothing when the running
// application is up to date; an UpdateCheckError for any failure.

#include "app_folder.h"
#include "update_offer.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QUrl>

#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

namespace norvik::updater {

class UpdateCheckError : public std::runtime_error
{
public:
    explicit UpdateCheckError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// What the check needs from the host: the running application's version number
// (nothing when it cannot tell) and the folder that holds the installed program.
struct CheckContext
{
    std::optional<qint64> runningVersion;
    AppFolder folder;
};

// The network the updater's checks and documents go through: one for the process,
// made on first use on the GUI thread, never released.
[[nodiscard]] QNetworkAccessManager &updateNetwork();

[[nodiscard]] QCoro::Task<std::optional<UpdateOffer>> checkForUpdate(QUrl address, CheckContext context);

} // namespace norvik::updater

/*
 * Runs the update check under a lock kept in the coroutine frame, so it stays held while the check
 * is suspended.
 */
#include <updater/own_folder_check.h>

namespace norvik::updater {

QCoro::Task<std::optional<UpdateOffer>> checkOwnFolder(QUrl address, CheckContext context)
{
    const UpdateLock lock = UpdateLock::take(context.folder);
    if (!lock.held())
        throw UpdateLockError(lock.refusal(), lock.error());
    co_return co_await checkForUpdate(std::move(address), std::move(context));
}

} // namespace norvik::updater

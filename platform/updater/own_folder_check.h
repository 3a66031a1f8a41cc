#pragma once
// The check as the program runs it on its own folder: nothing is fetched unless the
// folder is one our install made to update itself, and the check holds the folder's
// update lock while it runs, so that no other running copy checks, downloads or
// installs there meanwhile.

#include <updater/update_check.h>
#include <updater/update_lock.h>

namespace norvik::updater {

// The check refused before it fetched anything; says why.
class UpdateLockError : public UpdateCheckError
{
public:
    UpdateLockError(UpdateLock::Refusal refusal, const QString &why) : UpdateCheckError(why), m_refusal(refusal) {}
    [[nodiscard]] UpdateLock::Refusal refusal() const { return m_refusal; }

private:
    UpdateLock::Refusal m_refusal;
};

// checkForUpdate() on the context's folder, under its lock; UpdateLockError when the
// lock is refused.
[[nodiscard]] QCoro::Task<std::optional<UpdateOffer>> checkOwnFolder(QUrl address, CheckContext context);

} // namespace norvik::updater

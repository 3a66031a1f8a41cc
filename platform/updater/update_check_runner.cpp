/*
 * Starts a separate coroutine for each check and turns its outcome, a result or an exception, into
 * one signal.
 */
#include <updater/update_check_runner.h>

#include <updater/own_folder_check.h>
#include <updater/update_host.h>

#include <log/log_text.h>

#include <QPointer>

namespace norvik::updater {

void UpdateCheckRunner::check(const QUrl &address)
{
    run(address);
}

QCoro::Task<> UpdateCheckRunner::run(QUrl address)
{
    QPointer<UpdateCheckRunner> self(this);
    bool found = false;
    QString error;
    try {
        found = (co_await checkOwnFolder(address, UpdateHost::checkContext())).has_value();
    } catch (const std::exception &e) {
        // The page writes it to the log: server text in it is escaped.
        error = norvik::log::outsideText(QString::fromUtf8(e.what()), 1000);
    }
    // The object may have been destroyed while the check was suspended; emitting would then use a
    // dead this.
    if (!self)
        co_return;
    if (error.isEmpty())
        Q_EMIT checked(found);
    else
        Q_EMIT failed(error);
}

} // namespace norvik::updater

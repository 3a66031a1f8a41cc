#include "update_check_runner.h"

#include "update_check.h"
#include "update_host.h"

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
        found = (co_await checkForUpdate(address, UpdateHost::checkContext())).has_value();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (error.isEmpty())
        Q_EMIT checked(found);
    else
        Q_EMIT failed(error);
}

} // namespace norvik::updater

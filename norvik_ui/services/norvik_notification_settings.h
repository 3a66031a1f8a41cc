#pragma once

#include <QVariantMap>

#include <functional>

namespace norvik {

// The kit's notification settings. No part of this system shows a notification; the
// set-up hook of the start-up (NorvikCoreService::bildirimleriKur) receives these
// defaults, whose handler of a notification the user acted on does nothing.
struct NorvikNotificationSettings
{
    static void defaultOnDidReceiveNotificationResponse(const QVariantMap &response) { Q_UNUSED(response); }

    std::function<void(const QVariantMap &)> onDidReceiveNotificationResponse = defaultOnDidReceiveNotificationResponse;
};

} // namespace norvik

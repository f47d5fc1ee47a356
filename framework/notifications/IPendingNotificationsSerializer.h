#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/notifications/IGameNotification.h"
#include "framework/notifications/IGameNotificationsPlatform.h"
#include "framework/notifications/PendingNotification.h"

namespace BrumelGameEngine::MobileNotifications {

// Saves and restores the notification manager's scheduled notifications.
class IPendingNotificationsSerializer {
public:
    virtual ~IPendingNotificationsSerializer() = default;
    virtual void Serialize(
        const std::vector<std::shared_ptr<PendingNotification>>& notifications) = 0;
    // The saved notifications, created through the platform; none when nothing was saved.
    virtual std::optional<std::vector<std::shared_ptr<IGameNotification>>> Deserialize(
        IGameNotificationsPlatform& platform) = 0;
};

}  // namespace BrumelGameEngine::MobileNotifications

#pragma once

#include <memory>

#include "framework/notifications/IGameNotification.h"

namespace BrumelGameEngine::MobileNotifications {

// A notification known to the notification manager.
class PendingNotification {
public:
    // Throws std::invalid_argument naming "notification" when it is null.
    explicit PendingNotification(std::shared_ptr<IGameNotification> notification);

    // To be scheduled again after the clearing at the next foregrounding.
    bool Reschedule = false;
    const std::shared_ptr<IGameNotification> Notification;
};

}  // namespace BrumelGameEngine::MobileNotifications

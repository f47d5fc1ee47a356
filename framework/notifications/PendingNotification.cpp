/*
 * Builds the manager's record of a notification and refuses a null one, so a record that exists
 * holds a notification.
 */
#include "framework/notifications/PendingNotification.h"

#include <stdexcept>
#include <utility>

namespace BrumelGameEngine::MobileNotifications {

namespace {

std::shared_ptr<IGameNotification> required(std::shared_ptr<IGameNotification> notification) {
    if (!notification) {
        throw std::invalid_argument("notification must not be null");
    }
    return notification;
}

}  // namespace

// The check sits in the initializer because the member is const.
PendingNotification::PendingNotification(std::shared_ptr<IGameNotification> notification)
    : Notification(required(std::move(notification))) {}

}  // namespace BrumelGameEngine::MobileNotifications

/*
 * Maps the optional values of IGameNotification onto the device package's record, whose fields
 * have no absent state. Absent texts become empty, an absent badge becomes -1, and an absent
 * delivery time is refused. The group is kept beside the record as the channel name, because the
 * package takes the channel as a separate argument when sending.
 */
#include "framework/notifications/android/AndroidGameNotification.h"

#include <stdexcept>
#include <utility>

#include "framework/notifications/CalendarTicks.h"

namespace BrumelGameEngine::MobileNotifications::Android {

AndroidGameNotification::AndroidGameNotification() {
    // DeliveryTime reads as present from the start, so the record needs a defined time before
    // anyone sets one.
    internalNotification.fireTime = kZeroDateTime;
}

AndroidGameNotification::AndroidGameNotification(engine::platform::LocalNotification notification,
                                                 std::int32_t id, std::string deliveredChannel)
    : internalNotification(std::move(notification)),
      id(id),
      deliveredChannel(std::move(deliveredChannel)) {}

void AndroidGameNotification::SetTitle(std::optional<std::string> title) {
    internalNotification.title = std::move(title).value_or("");
}

void AndroidGameNotification::SetBody(std::optional<std::string> body) {
    internalNotification.text = std::move(body).value_or("");
}

void AndroidGameNotification::SetGroup(std::optional<std::string> group) {
    // Replaces the default channel given at creation, so an absent group leaves the channel empty.
    deliveredChannel = std::move(group).value_or("");
}

std::optional<std::int32_t> AndroidGameNotification::BadgeNumber() const {
    // Only -1 means absent; 0 is a real badge number and is returned as 0.
    if (internalNotification.number == -1) {
        return std::nullopt;
    }
    return internalNotification.number;
}

void AndroidGameNotification::SetBadgeNumber(std::optional<std::int32_t> badgeNumber) {
    internalNotification.number = badgeNumber.value_or(-1);
}

void AndroidGameNotification::SetDeliveryTime(
    std::optional<engine::platform::LocalTime> deliveryTime) {
    // Thrown before the assignment, so the earlier fire time survives a refused call.
    if (!deliveryTime) {
        throw std::invalid_argument("DeliveryTime must not be null");
    }
    internalNotification.fireTime = *deliveryTime;
}

void AndroidGameNotification::SetSmallIcon(std::optional<std::string> smallIcon) {
    internalNotification.smallIcon = std::move(smallIcon).value_or("");
}

void AndroidGameNotification::SetLargeIcon(std::optional<std::string> largeIcon) {
    internalNotification.largeIcon = std::move(largeIcon).value_or("");
}

}  // namespace BrumelGameEngine::MobileNotifications::Android

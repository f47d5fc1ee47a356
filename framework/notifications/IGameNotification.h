#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/WallClock.h"

namespace BrumelGameEngine::MobileNotifications {

// A local notification as the notification manager sees it, whatever the platform. Absent
// values (std::nullopt) are those the platform leaves unset.
class IGameNotification {
public:
    virtual ~IGameNotification() = default;

    virtual std::optional<std::int32_t> Id() const = 0;
    virtual void SetId(std::optional<std::int32_t> id) = 0;
    virtual std::optional<std::string> Title() const = 0;
    virtual void SetTitle(std::optional<std::string> title) = 0;
    virtual std::optional<std::string> Body() const = 0;
    virtual void SetBody(std::optional<std::string> body) = 0;
    virtual std::optional<std::string> Subtitle() const = 0;
    virtual void SetSubtitle(std::optional<std::string> subtitle) = 0;
    // The channel the notification goes to.
    virtual std::optional<std::string> Group() const = 0;
    virtual void SetGroup(std::optional<std::string> group) = 0;
    virtual std::optional<std::int32_t> BadgeNumber() const = 0;
    virtual void SetBadgeNumber(std::optional<std::int32_t> badgeNumber) = 0;
    // On the player's calendar.
    virtual std::optional<engine::platform::LocalTime> DeliveryTime() const = 0;
    virtual void SetDeliveryTime(std::optional<engine::platform::LocalTime> deliveryTime) = 0;
    // It has been handed to the device.
    virtual bool Scheduled() const = 0;
    // Names of icon resources of the app.
    virtual std::optional<std::string> SmallIcon() const = 0;
    virtual void SetSmallIcon(std::optional<std::string> smallIcon) = 0;
    virtual std::optional<std::string> LargeIcon() const = 0;
    virtual void SetLargeIcon(std::optional<std::string> largeIcon) = 0;
};

}  // namespace BrumelGameEngine::MobileNotifications

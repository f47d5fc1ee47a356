#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/LocalNotifications.h"
#include "framework/notifications/IGameNotification.h"

namespace BrumelGameEngine::MobileNotifications::Android {

// A notification of the device's notification package, seen through IGameNotification.
//
// - Title, Body, SmallIcon and LargeIcon are the record's texts: they always read as present
//   (empty when unset), and setting absent stores the empty text.
// - Subtitle is not supported: it always reads as absent.
// - Group is the channel it goes to (DeliveredChannel).
// - BadgeNumber is the record's number; -1 reads as absent and absent stores -1. A new
//   notification's number is 0, so it reads 0, not absent.
// - DeliveryTime is the record's fire time: always present (0001-01-01 on a new notification);
//   setting absent throws std::invalid_argument.
class AndroidGameNotification : public IGameNotification {
public:
    AndroidGameNotification();
    // Wraps a notification the package reports as delivered.
    AndroidGameNotification(engine::platform::LocalNotification notification, std::int32_t id,
                            std::string deliveredChannel);

    const engine::platform::LocalNotification& InternalNotification() const {
        return internalNotification;
    }
    const std::string& DeliveredChannel() const { return deliveredChannel; }
    void SetDeliveredChannel(std::string channel) { deliveredChannel = std::move(channel); }

    std::optional<std::int32_t> Id() const override { return id; }
    void SetId(std::optional<std::int32_t> value) override { id = value; }
    std::optional<std::string> Title() const override { return internalNotification.title; }
    void SetTitle(std::optional<std::string> title) override;
    std::optional<std::string> Body() const override { return internalNotification.text; }
    void SetBody(std::optional<std::string> body) override;
    std::optional<std::string> Subtitle() const override { return std::nullopt; }
    void SetSubtitle(std::optional<std::string>) override {}
    std::optional<std::string> Group() const override { return deliveredChannel; }
    void SetGroup(std::optional<std::string> group) override;
    std::optional<std::int32_t> BadgeNumber() const override;
    void SetBadgeNumber(std::optional<std::int32_t> badgeNumber) override;
    std::optional<engine::platform::LocalTime> DeliveryTime() const override {
        return internalNotification.fireTime;
    }
    void SetDeliveryTime(std::optional<engine::platform::LocalTime> deliveryTime) override;
    bool Scheduled() const override { return scheduled; }
    std::optional<std::string> SmallIcon() const override { return internalNotification.smallIcon; }
    void SetSmallIcon(std::optional<std::string> smallIcon) override;
    std::optional<std::string> LargeIcon() const override { return internalNotification.largeIcon; }
    void SetLargeIcon(std::optional<std::string> largeIcon) override;

    // The package has it.
    void OnScheduled() { scheduled = true; }

private:
    engine::platform::LocalNotification internalNotification;
    std::optional<std::int32_t> id;
    std::string deliveredChannel;
    bool scheduled = false;
};

}  // namespace BrumelGameEngine::MobileNotifications::Android

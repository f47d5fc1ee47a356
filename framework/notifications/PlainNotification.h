/*
 * Keeps notifications purely in memory, with no device behind them. The platform creates each one
 * with its default group, and the caller then fills it through the IGameNotification setters,
 * which store values unchanged. Scheduling, cancelling, dismissing and the foreground and
 * background calls are accepted and do nothing, so a notification changes only through its setters
 * or its public fields.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/notifications/IGameNotification.h"
#include "framework/notifications/IGameNotificationsPlatform.h"

namespace BrumelGameEngine::MobileNotifications {

// A notification that keeps every property exactly as set, absent values included, so what a
// reader sets can be compared with what the file holds.
class PlainNotification : public IGameNotification {
public:
    std::optional<std::int32_t> Id() const override { return id; }
    void SetId(std::optional<std::int32_t> v) override { id = v; }
    std::optional<std::string> Title() const override { return title; }
    void SetTitle(std::optional<std::string> v) override { title = std::move(v); }
    std::optional<std::string> Body() const override { return body; }
    void SetBody(std::optional<std::string> v) override { body = std::move(v); }
    std::optional<std::string> Subtitle() const override { return subtitle; }
    void SetSubtitle(std::optional<std::string> v) override { subtitle = std::move(v); }
    std::optional<std::string> Group() const override { return group; }
    void SetGroup(std::optional<std::string> v) override { group = std::move(v); }
    std::optional<std::int32_t> BadgeNumber() const override { return badge; }
    void SetBadgeNumber(std::optional<std::int32_t> v) override { badge = v; }
    std::optional<engine::platform::LocalTime> DeliveryTime() const override { return delivery; }
    void SetDeliveryTime(std::optional<engine::platform::LocalTime> v) override { delivery = v; }
    // Stays false even after ScheduleNotification, which leaves the notification untouched.
    bool Scheduled() const override { return false; }
    std::optional<std::string> SmallIcon() const override { return smallIcon; }
    void SetSmallIcon(std::optional<std::string> v) override { smallIcon = std::move(v); }
    std::optional<std::string> LargeIcon() const override { return largeIcon; }
    void SetLargeIcon(std::optional<std::string> v) override { largeIcon = std::move(v); }

    // Public, so code can read or set a value without the interface; getters and setters use these
    // same fields and no other state.
    std::optional<std::int32_t> id;
    std::optional<std::string> title, body, subtitle, group;
    std::optional<std::int32_t> badge;
    std::optional<engine::platform::LocalTime> delivery;
    std::optional<std::string> smallIcon, largeIcon;
};

// Creates plain notifications (with `defaultGroup`, when set) and counts them; it schedules
// nothing. For code that only reads and holds notifications: file readers, tools, tests.
class PlainNotificationsPlatform : public IGameNotificationsPlatform {
public:
    NotificationEvent& NotificationReceived() override { return received; }
    std::shared_ptr<IGameNotification> CreateNotification() override {
        // Goes up on each call and never down, so it counts notifications made, not those still
        // alive. A reader that throws halfway still leaves its creations counted.
        ++created;
        auto n = std::make_shared<PlainNotification>();
        // An absent default leaves the group absent. A later SetGroup replaces it, even with an
        // absent value or an empty text.
        n->group = defaultGroup;
        return n;
    }
    // Accepts null too, and assigns no id: a notification without one still has none afterwards.
    void ScheduleNotification(const std::shared_ptr<IGameNotification>&) override {}
    void CancelNotification(std::int32_t) override {}
    void DismissNotification(std::int32_t) override {}
    void CancelAllScheduledNotifications() override {}
    void DismissAllDisplayedNotifications() override {}
    void OnForeground() override {}
    void OnBackground() override {}

    // Read at creation time, so changing it affects later notifications and not those already
    // handed out.
    std::optional<std::string> defaultGroup;
    int created = 0;
    // Nothing in this class raises it; handlers run only if the holder of the reference does so.
    NotificationEvent received;
};

}  // namespace BrumelGameEngine::MobileNotifications

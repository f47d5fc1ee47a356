/*
 * Gives the notifications reader an in-memory notification to fill and a platform to get it from.
 * CreateNotification hands out an empty StoredNotification; its setters put values into fields and
 * its getters return them unchanged. Icons and scheduling are the exceptions: whatever is passed
 * to them is dropped.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/notifications/IGameNotification.h"
#include "framework/notifications/IGameNotificationsPlatform.h"

namespace BrumelTools::Save {

// A notification that holds what it is given and nothing else: no platform defaults, so what
// the notifications reader sets is exactly what the file holds.
class StoredNotification : public BrumelGameEngine::MobileNotifications::IGameNotification {
public:
    std::optional<std::int32_t> Id() const override { return id; }
    void SetId(std::optional<std::int32_t> value) override { id = value; }
    std::optional<std::string> Title() const override { return title; }
    // The parameter belongs to this call, so moving out of it saves a second copy of the text.
    void SetTitle(std::optional<std::string> value) override { title = std::move(value); }
    std::optional<std::string> Body() const override { return body; }
    void SetBody(std::optional<std::string> value) override { body = std::move(value); }
    std::optional<std::string> Subtitle() const override { return subtitle; }
    void SetSubtitle(std::optional<std::string> value) override { subtitle = std::move(value); }
    std::optional<std::string> Group() const override { return group; }
    void SetGroup(std::optional<std::string> value) override { group = std::move(value); }
    std::optional<std::int32_t> BadgeNumber() const override { return badge; }
    void SetBadgeNumber(std::optional<std::int32_t> value) override { badge = value; }
    std::optional<engine::platform::LocalTime> DeliveryTime() const override { return delivery; }
    void SetDeliveryTime(std::optional<engine::platform::LocalTime> value) override {
        delivery = value;
    }
    // Fixed, because ScheduleNotification below leaves a notification untouched.
    bool Scheduled() const override { return false; }
    // The file has no icons.
    std::optional<std::string> SmallIcon() const override { return std::nullopt; }
    // Drops the value, so SmallIcon still gives nullopt after a set.
    void SetSmallIcon(std::optional<std::string>) override {}
    std::optional<std::string> LargeIcon() const override { return std::nullopt; }
    void SetLargeIcon(std::optional<std::string>) override {}

    // All fields start as nullopt, and setting nullopt empties one again, so "never set" and
    // "cleared" look the same. An empty string still counts as a value.
    std::optional<std::int32_t> id;
    std::optional<std::string> title, body, subtitle, group;
    std::optional<std::int32_t> badge;
    std::optional<engine::platform::LocalTime> delivery;
};

// What the notifications reader creates its notifications through. The tool never schedules
// anything, so every other operation does nothing.
class StoredNotificationsPlatform
    : public BrumelGameEngine::MobileNotifications::IGameNotificationsPlatform {
public:
    // The reference is to a member, so it must not be used after the platform is destroyed.
    // Nothing in this class raises the event.
    NotificationEvent& NotificationReceived() override { return received_; }
    std::shared_ptr<BrumelGameEngine::MobileNotifications::IGameNotification> CreateNotification()
        override {
        // A new object on each call, so notifications never share fields. The platform keeps no
        // pointer to it, so the caller's shared pointer decides how long it lives, even past the
        // platform.
        return std::make_shared<StoredNotification>();
    }
    void ScheduleNotification(
        const std::shared_ptr<BrumelGameEngine::MobileNotifications::IGameNotification>&) override {
    }
    void CancelNotification(std::int32_t) override {}
    void DismissNotification(std::int32_t) override {}
    void CancelAllScheduledNotifications() override {}
    void DismissAllDisplayedNotifications() override {}
    void OnForeground() override {}
    void OnBackground() override {}

private:
    NotificationEvent received_;
};

}  // namespace BrumelTools::Save

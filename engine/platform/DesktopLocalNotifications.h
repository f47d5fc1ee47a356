#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/LocalNotificationSchedule.h"
#include "engine/platform/LocalNotifications.h"

namespace engine::platform {

// The notification package of the desktop. It keeps its channels, its schedule and what it
// has shown in "local_notifications.json" in the persistent data folder (rewritten atomically
// after every change), so a schedule survives a restart. Time is the installed wall clock.
//
// - A notification whose time comes while the app runs is "shown" by logging one line
//   ("Notification shown: " + title + " - " + text) and reaches the received handlers from
//   poll().
// - One whose time came while the app was not running is found on loading and moved to the
//   displayed list without a line or a handler call, as the phone would have shown it.
// - The displayed list keeps the latest kMaxDisplayed, as a phone's notification tray would.
// - A schedule file that cannot be read is moved aside to "local_notifications.json.unreadable" (or
// -2, -3, ... when taken),
//   an error naming it is logged, and the package starts empty.
// - Ids the package chooses count up from 1, skipping ids in use.
//
// With no file given it follows the persistent data folder, loading again when that changes
// (checked by every call but poll, which stays on the schedule last loaded).
class DesktopLocalNotifications final : public LocalNotificationPackage {
public:
    static constexpr std::string_view kFileName = "local_notifications.json";
    static constexpr std::size_t kMaxDisplayed = 50;

    explicit DesktopLocalNotifications(std::filesystem::path file = {});

    void registerChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> channel(std::string_view id) const override;

    std::int32_t sendNotification(const LocalNotification& notification,
                                  std::string_view channel) override;
    void sendNotificationWithExplicitId(const LocalNotification& notification,
                                        std::string_view channel, std::int32_t id) override;

    void cancelScheduledNotification(std::int32_t id) override;
    void cancelDisplayedNotification(std::int32_t id) override;
    void cancelNotification(std::int32_t id) override;
    void cancelAllScheduledNotifications() override;
    void cancelAllDisplayedNotifications() override;

    std::optional<DeliveredNotification> openingNotification() const override;

    HandlerId addReceivedHandler(ReceivedHandler handler) override;
    void removeReceivedHandler(HandlerId handler) override;
    void poll() override;

    std::vector<DeliveredNotification> scheduledNotifications() const override;
    std::vector<DeliveredNotification> displayedNotifications() const override;

    // Stands in for the player opening the app by tapping a displayed notification (the
    // command line can pass it on). False, and nothing changes, when no displayed notification
    // has that id.
    bool openWithNotification(std::int32_t id);

private:
    LocalNotificationState& state() const;
    void load(std::filesystem::path file) const;
    void save() const;
    void schedule(const LocalNotification& notification, std::string_view channel, std::int32_t id);
    std::int32_t takeFreeId();
    bool idInUse(std::int32_t id) const;
    // Moves every scheduled notification due at `now` to the displayed list, in order.
    std::vector<DeliveredNotification> takeDue(UtcTime now) const;

    std::filesystem::path fixedFile_;
    // Loading is lazy and may happen in const readers.
    mutable std::filesystem::path loadedFrom_;
    mutable bool loaded_ = false;
    mutable LocalNotificationState state_;
    std::optional<DeliveredNotification> opening_;
    std::vector<std::pair<HandlerId, ReceivedHandler>> handlers_;
    HandlerId nextHandler_ = 1;
};

}  // namespace engine::platform

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/WallClock.h"

// The device's local notifications: messages shown at a given time, even while the game is not
// running. The game reaches them through localNotifications(); a phone back end implements
// LocalNotificationPackage, the desktop uses DesktopLocalNotifications.
namespace engine::platform {

// How insistently a channel's notifications interrupt (the values are the phone's own).
enum class NotificationImportance : int { None = 0, Low = 2, Default = 3, High = 4 };
// What the lock screen shows of a channel's notifications.
enum class LockScreenVisibility : int { Secret = -1, Private = 0, Public = 1 };

// A category of notifications that the player can tune in the system settings.
struct NotificationChannel {
    std::string id;
    std::string title;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
    // Vibration pattern in milliseconds; none leaves the system's pattern.
    std::optional<std::vector<std::int64_t>> vibrationPattern;

    bool operator==(const NotificationChannel&) const = default;
};

// What a notification shows and when.
struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;  // names of icon resources of the app
    std::string largeIcon;
    // When to show it, on the player's calendar at the time it is sent.
    LocalTime fireTime{};
    // Badge count shown on the app icon; 0 shows none.
    std::int32_t number = 0;

    bool operator==(const LocalNotification&) const = default;
};

// A notification the package holds, scheduled or shown, with the id it is known by.
struct DeliveredNotification {
    std::int32_t id = 0;
    std::string channel;
    LocalNotification notification;

    bool operator==(const DeliveredNotification&) const = default;
};

class LocalNotificationPackage {
public:
    using ReceivedHandler = std::function<void(const DeliveredNotification&)>;
    using HandlerId = std::uint64_t;

    virtual ~LocalNotificationPackage() = default;

    // Adds the channel, or updates the one with the same id.
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    virtual std::optional<NotificationChannel> channel(std::string_view id) const = 0;

    // Schedules the notification on a channel and returns the id the package gave it.
    virtual std::int32_t sendNotification(const LocalNotification& notification,
                                          std::string_view channel) = 0;
    // Schedules it under the caller's id, replacing any notification that has that id.
    virtual void sendNotificationWithExplicitId(const LocalNotification& notification,
                                                std::string_view channel, std::int32_t id) = 0;

    // Unknown ids are ignored.
    virtual void cancelScheduledNotification(std::int32_t id) = 0;
    virtual void cancelDisplayedNotification(std::int32_t id) = 0;
    // Scheduled or displayed.
    virtual void cancelNotification(std::int32_t id) = 0;
    virtual void cancelAllScheduledNotifications() = 0;
    virtual void cancelAllDisplayedNotifications() = 0;

    // The notification the player tapped to open the app, if the app was opened that way.
    virtual std::optional<DeliveredNotification> openingNotification() const = 0;

    // Handlers hear of every notification whose time comes while the app runs, on the main
    // thread, from poll(). Removing an unknown handler does nothing.
    virtual HandlerId addReceivedHandler(ReceivedHandler handler) = 0;
    virtual void removeReceivedHandler(HandlerId handler) = 0;
    // Shows the notifications whose time has come and tells the handlers. Called once per
    // frame by the frame loop; cheap when nothing is due.
    virtual void poll() = 0;

    // What the package holds, in the order it will show or showed them.
    virtual std::vector<DeliveredNotification> scheduledNotifications() const = 0;
    virtual std::vector<DeliveredNotification> displayedNotifications() const = 0;
};

// The installed package: the desktop one unless another was installed. Main thread.
LocalNotificationPackage& localNotifications();
// Installs a package the caller keeps alive; nullptr goes back to the desktop package.
void setLocalNotifications(LocalNotificationPackage* package);

}  // namespace engine::platform

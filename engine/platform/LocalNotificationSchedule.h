#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotifications.h"
#include "engine/platform/WallClock.h"

// What the desktop notification package keeps on disk, and its JSON form:
//   { "nextId": 4,
//     "channels": [ { "id": "default_channel", "title": "...", "description": "...",
//                     "importance": 4, "canBypassDnd": false, "canShowBadge": true,
//                     "enableLights": false, "enableVibration": true,
//                     "lockScreenVisibility": 1, "vibrationPattern": null } ],
//     "scheduled": [ { "id": 1, "channel": "...", "fireAtUtc": <ticks>, "title": "...",
//                      "text": "...", "smallIcon": "...", "largeIcon": "...",
//                      "fireTime": <local ticks>, "number": 0 } ],
//     "displayed": [ same fields without "fireAtUtc" ] }
// Ticks are 100 ns since 1970-01-01 (UTC for fireAtUtc, the local calendar for fireTime).
namespace engine::platform {

struct ScheduledNotification {
    DeliveredNotification notification;
    // The instant it is shown, fixed when it was sent.
    UtcTime fireAt{};

    bool operator==(const ScheduledNotification&) const = default;
};

struct LocalNotificationState {
    std::int32_t nextId = 1;
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;  // by fireAt, then by sending order
    std::vector<DeliveredNotification> displayed;  // oldest first

    bool operator==(const LocalNotificationState&) const = default;
};

// The file is valid JSON but not a schedule; the message names the field.
class ScheduleFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string scheduleToJson(const LocalNotificationState& state);
// Throws ScheduleFormatError for anything but a well-formed schedule (broken JSON included).
LocalNotificationState scheduleFromJson(std::string_view text);

}  // namespace engine::platform

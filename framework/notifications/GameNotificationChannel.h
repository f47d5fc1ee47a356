#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace BrumelGameEngine::MobileNotifications {

// How insistently a channel's notifications interrupt (Android's importance levels none, low,
// default and high).
enum class NotificationStyle : std::int32_t { None = 0, NoSound = 2, Default = 3, Popup = 4 };
// What the lock screen shows (Android's lock-screen visibility values).
enum class PrivacyMode : std::int32_t { Secret = -1, Private = 0, Public = 1 };

// A notification channel, whatever the platform. The manager registers its channels at
// start-up; the first becomes the default channel of new notifications.
struct GameNotificationChannel {
    std::string Id;
    // Shown in the system settings.
    std::string Name;
    std::string Description;
    bool ShowsBadge = true;
    bool ShowLights = false;
    bool Vibrates = true;
    // May bypass Do Not Disturb.
    bool HighPriority = false;
    NotificationStyle Style = NotificationStyle::Popup;
    PrivacyMode Privacy = PrivacyMode::Public;
    // In milliseconds; none leaves the system's pattern.
    std::optional<std::vector<std::int32_t>> VibrationPattern;

    GameNotificationChannel(std::string id, std::string name, std::string description);
    GameNotificationChannel(std::string id, std::string name, std::string description,
                            NotificationStyle style, bool showsBadge, bool showLights,
                            bool vibrates, bool highPriority, PrivacyMode privacy,
                            std::optional<std::vector<std::int32_t>> vibrationPattern);

    bool operator==(const GameNotificationChannel&) const = default;
};

}  // namespace BrumelGameEngine::MobileNotifications

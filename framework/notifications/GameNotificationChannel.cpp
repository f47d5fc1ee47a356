/*
 * Fills the fields of a notification channel from constructor arguments, taking the strings and
 * the pattern by value and moving them in.
 */
#include "framework/notifications/GameNotificationChannel.h"

#include <utility>

namespace BrumelGameEngine::MobileNotifications {

// Switches, style, privacy and pattern keep the header's initial values, so such a channel pops
// up, vibrates and shows a badge.
GameNotificationChannel::GameNotificationChannel(std::string id, std::string name,
                                                 std::string description)
    : Id(std::move(id)), Name(std::move(name)), Description(std::move(description)) {}

// The four bools stand side by side, so a swapped pair still compiles.
GameNotificationChannel::GameNotificationChannel(
    std::string id, std::string name, std::string description, NotificationStyle style,
    bool showsBadge, bool showLights, bool vibrates, bool highPriority, PrivacyMode privacy,
    std::optional<std::vector<std::int32_t>> vibrationPattern)
    : Id(std::move(id)),
      Name(std::move(name)),
      Description(std::move(description)),
      ShowsBadge(showsBadge),
      ShowLights(showLights),
      Vibrates(vibrates),
      HighPriority(highPriority),
      Style(style),
      Privacy(privacy),
      VibrationPattern(std::move(vibrationPattern)) {}

}  // namespace BrumelGameEngine::MobileNotifications

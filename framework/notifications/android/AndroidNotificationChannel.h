#pragma once

#include "engine/platform/LocalNotifications.h"
#include "framework/notifications/GameNotificationChannel.h"

namespace BrumelGameEngine::MobileNotifications::Android {

// The device channel for a game channel: the style is its importance, HighPriority lets it
// bypass Do Not Disturb, the privacy mode is its lock-screen visibility and the vibration
// pattern is widened to 64-bit values (none stays none).
engine::platform::NotificationChannel ToDeviceChannel(const GameNotificationChannel& channel);

}  // namespace BrumelGameEngine::MobileNotifications::Android

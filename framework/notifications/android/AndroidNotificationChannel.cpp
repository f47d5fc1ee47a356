/*
 * Translates the game's channel description into the device's, field by field, for
 * RegisterChannel.
 */
#include "framework/notifications/android/AndroidNotificationChannel.h"

namespace BrumelGameEngine::MobileNotifications::Android {

engine::platform::NotificationChannel ToDeviceChannel(const GameNotificationChannel& channel) {
    engine::platform::NotificationChannel device;
    device.id = channel.Id;
    device.title = channel.Name;
    device.description = channel.Description;
    // Converted by number, so both enums must keep matching values; reordering one would silently
    // change the importance. The same holds for Privacy below.
    device.importance = static_cast<engine::platform::NotificationImportance>(channel.Style);
    device.canBypassDnd = channel.HighPriority;
    device.canShowBadge = channel.ShowsBadge;
    device.enableLights = channel.ShowLights;
    device.enableVibration = channel.Vibrates;
    device.lockScreenVisibility =
        static_cast<engine::platform::LockScreenVisibility>(channel.Privacy);
    // An absent pattern leaves the device field untouched, while an empty one still sets it, to an
    // empty sequence.
    if (channel.VibrationPattern) {
        device.vibrationPattern.emplace(channel.VibrationPattern->begin(),
                                        channel.VibrationPattern->end());
    }
    return device;
}

}  // namespace BrumelGameEngine::MobileNotifications::Android

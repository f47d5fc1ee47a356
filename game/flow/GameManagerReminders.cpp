// The game manager's reminders: three notifications that invite the player back 24, 48 and
// 72 hours ahead, pushed forward each time the app comes back to the front. The device id of
// each is kept in the preferences store under the reminder's key.
#include <array>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "framework/notifications/MobileNotificationManager.h"
#include "game/flow/GameManager.h"

namespace BrumelGame {

namespace {

using BrumelGameEngine::MobileNotifications::GameNotificationChannel;
using BrumelGameEngine::MobileNotifications::MobileNotificationManager;

// Stands for "no reminder known" both as the default for a missing preference and as the value
// written after a cancel.
constexpr std::int32_t kNoId = -1;

struct Reminder {
    // Doubles as the preference key that holds the device id, so changing it would orphan a
    // reminder already scheduled on a device.
    const char* key;
    double delayMilliseconds;
};

// Scheduled in this order.
constexpr std::array<Reminder, 3> kReminders{{
    {"LastNotificationID", 259200000.0},   // 72 hours
    {"LevelNotificationID", 172800000.0},  // 48 hours
    {"DailyNotificationID", 86400000.0},   // 24 hours
}};

const std::string kTitle = "And if you were playing a little?";
const std::string kBody = "Click here to test your balance";
const std::string kChannel = "reminder_channel";
const std::string kSmallIcon = "app_icon_small";
const std::string kLargeIcon = "app_icon_large";

// One millisecond is 10,000 ticks of 100 nanoseconds. The 24 hour delay, 86,400,000 ms, becomes
// 864,000,000,000 ticks, which needs the 64-bit type.
engine::platform::Ticks fromMilliseconds(double milliseconds) {
    return engine::platform::Ticks{static_cast<std::int64_t>(std::llround(milliseconds * 1e4))};
}

}  // namespace

// The channels are handed over before anything is scheduled, because the reminders name one of
// them, "reminder_channel". An exception from either step ends up in the log, so Boot() carries on
// to the level scene.
void GameManager::InitMobileNotifications() {
    try {
        const std::array<GameNotificationChannel, 3> channels{{
            {"default_channel", "Default Channel", " For Generic Notification"},
            {"reminder_channel", "Reminder Channel", " For reminder Notification"},
            {"news_channel", "News Channel", " For news Notification"},
        }};
        MobileNotificationManager::Instance()->Initialize(channels);
        engine::log("Setup Notifications");
        ScheduleReminders();
    } catch (const std::exception& e) {
        engine::logError(e.what());
    }
}

// Safe to repeat: each call replaces the three earlier reminders, which is how onFocusChanged()
// pushes them forward. The texts and the channel are the same for all three; only key and delay
// differ.
void GameManager::ScheduleReminders() {
    for (const Reminder& reminder : kReminders)
        ScheduleNotification(reminder.key, kTitle, kBody, reminder.delayMilliseconds, kChannel,
                             false, kSmallIcon, kLargeIcon);
}

// Cancels the old reminder, builds a new one and stores its id for the next call. Without the
// cancel, every return to the app would add another set of reminders.
void GameManager::ScheduleNotification(const std::string& notificationName,
                                       const std::string& title, const std::string& body,
                                       double timeToWait, const std::string& channel,
                                       bool /*reschedule*/, const std::string& smallIcon,
                                       const std::string& largeIcon) {
    MobileNotificationManager& notifications = *MobileNotificationManager::Instance();
    const std::int32_t previous = engine::Preferences::getInt(notificationName, kNoId);
    if (previous != kNoId)
        notifications.CancelNotification(previous);

    // Stays at "none" if the notification cannot be created, is not accepted or has no id. Storing
    // that replaces the cancelled id, which would otherwise be cancelled again next time.
    std::int32_t stored = kNoId;
    if (auto notification = notifications.CreateNotification()) {
        notification->SetTitle(title);
        notification->SetBody(body);
        notification->SetGroup(channel);
        // Counted from now, not from the previous due time: a return to the app at 15:00 moves the
        // 24 hour reminder to 15:00 the next day.
        notification->SetDeliveryTime(engine::platform::localNow() + fromMilliseconds(timeToWait));
        notification->SetSmallIcon(smallIcon);
        notification->SetLargeIcon(largeIcon);
        if (auto entry = notifications.ScheduleNotification(notification)) {
            if (const auto id = entry->Notification->Id())
                stored = *id;
        }
    }
    engine::Preferences::setInt(notificationName, stored);
    // Written out at once, so the id is still known if the app is closed soon after.
    engine::Preferences::save();
}

// Clears the stored id after cancelling, so a second call for the same key returns early.
void GameManager::CancelNotification(const std::string& notificationName) {
    const std::int32_t id = engine::Preferences::getInt(notificationName, kNoId);
    if (id == kNoId)
        return;
    MobileNotificationManager::Instance()->CancelNotification(id);
    engine::Preferences::setInt(notificationName, kNoId);
    engine::Preferences::save();
}

void GameManager::onFocusChanged(bool focused) {
    if (!focused)
        return;
    // Looked up, not claimed: a run without notifications must not gain a manager here.
    MobileNotificationManager* notifications =
        engine::findObjectOfType<MobileNotificationManager>();
    // A focus change can come before Boot() has set up the channels; InitMobileNotifications()
    // does the first scheduling itself.
    if (!notifications || !notifications->Initialized())
        return;
    engine::log("Setup Notifications");
    // As at boot, a failure to schedule is only logged and does not leave the hook.
    try {
        ScheduleReminders();
    } catch (const std::exception& e) {
        engine::logError(e.what());
    }
}

}  // namespace BrumelGame

// The three reminders the game keeps scheduled 24, 48 and 72 hours ahead, moved forward each
// time the app comes back, on the notification manager with a clock moved by hand.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Preferences.h"
#include "framework/notifications/MobileNotificationManager.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "tests/framework/notifications/NotificationTest.h"

namespace BrumelGame {
namespace {

using namespace std::chrono_literals;
using BrumelGameEngine::MobileNotifications::MobileNotificationManager;
using engine::platform::DeliveredNotification;

// Joins two views of the same reminders: what the device has scheduled and the ids the game stored
// in the preferences. A test moves `clock` by hand, so fire times can be compared exactly.
class Reminders : public BrumelGameEngine::MobileNotifications::tests::NotificationTest {
protected:
    Reminders() {
        // The game's component types are registered and a scene exists before boot() creates its
        // object there.
        registerGameTypes();
        world().createScene("Boot");
        notifications = MobileNotificationManager::Instance();
    }
    // The time scale is static state shared by all tests, so it is put back to normal speed for
    // the next one.
    ~Reminders() override { engine::Time::setTimeScale(1.0f); }

    // A game manager whose boot (in the next frame) sets the reminders up.
    GameManager& boot() {
        GameManager& game = engine::createObject("GameManager").addComponent<GameManager>();
        // Adding the component does not set the reminders up; that happens in the frames run here.
        // A test that needs a manager before its boot adds the component itself and runs no frame.
        frames(3);
        return game;
    }
    // -1 stands for "no id stored", so a missing key can be told from a real id.
    static std::int32_t stored(const char* key) { return engine::Preferences::getInt(key, -1); }
    // The device's reminders by preference key, through the ids stored under the keys.
    std::map<std::string, DeliveredNotification> scheduledByKey() const {
        // Matches each scheduled notification with the key that holds its id. One whose id is
        // under no key is left out, which is why tests also compare the size of the device's full
        // list.
        std::map<std::string, DeliveredNotification> found;
        for (const DeliveredNotification& d : package.scheduledNotifications())
            for (const char* key : kKeys)
                if (stored(key) == d.id)
                    found[key] = d;
        return found;
    }

    // The order is tied to delays[] in the first test: index 0 goes with 72 hours, 1 with 48 and 2
    // with 24.
    static constexpr const char* kKeys[] = {"LastNotificationID", "LevelNotificationID",
                                            "DailyNotificationID"};
    MobileNotificationManager* notifications = nullptr;
};

TEST_F(Reminders, AFirstLaunchRegistersTheChannelsAndSchedulesThreeReminders) {
    boot();
    EXPECT_TRUE(notifications->Initialized());
    const std::pair<const char*, const char*> channels[] = {
        {"default_channel", " For Generic Notification"},
        {"reminder_channel", " For reminder Notification"},
        {"news_channel", " For news Notification"}};
    for (const auto& [id, description] : channels) {
        ASSERT_TRUE(package.channel(id)) << id;
        EXPECT_EQ(package.channel(id)->description, description);
    }
    // A notification created without naming a channel falls into the default one.
    EXPECT_EQ(notifications->CreateNotification()->Group(), "default_channel");
    EXPECT_TRUE(log.contains("Setup Notifications"));

    // Counts the device's list first, which would show extra reminders; the keyed map below then
    // shows any whose id was not stored.
    ASSERT_EQ(package.scheduledNotifications().size(), 3u);
    const auto scheduled = scheduledByKey();
    ASSERT_EQ(scheduled.size(), 3u) << "each id is stored under its key";
    const engine::platform::Ticks delays[] = {72h, 48h, 24h};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(kKeys[i]);
        const DeliveredNotification& d = scheduled.at(kKeys[i]);
        EXPECT_EQ(d.channel, "reminder_channel");
        EXPECT_EQ(d.notification.title, "And if you were playing a little?");
        EXPECT_EQ(d.notification.text, "Click here to test your balance");
        EXPECT_EQ(d.notification.smallIcon, "app_icon_small");
        EXPECT_EQ(d.notification.largeIcon, "app_icon_large");
        EXPECT_EQ(d.notification.fireTime, localIn(delays[i]));
    }
    // The ids were saved with the preferences, for the next run.
    engine::Preferences::reloadForTesting();
    EXPECT_EQ(stored(kKeys[0]), scheduled.at(kKeys[0]).id);
}

TEST_F(Reminders, ComingBackAnHourLaterMovesTheRemindersAnHourWithNewIds) {
    boot();
    const auto before = scheduledByKey();
    ASSERT_EQ(before.size(), 3u);
    // The clock moves while nothing is rescheduled. Only regaining the focus, two steps further
    // on, may act on the new time.
    clock.advance(1h);
    loop.setFocused(false);
    EXPECT_EQ(scheduledByKey().size(), 3u) << "losing focus changes nothing";
    loop.setFocused(true);

    const auto after = scheduledByKey();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(package.scheduledNotifications().size(), 3u) << "the old ones are cancelled";
    for (const char* key : kKeys) {
        SCOPED_TRACE(key);
        EXPECT_NE(after.at(key).id, before.at(key).id);
        // Delays count from the moment of return: a reminder due at T + 24 h is now due at T + 25
        // h.
        EXPECT_EQ(after.at(key).notification.fireTime, before.at(key).notification.fireTime + 1h);
    }
}

TEST_F(Reminders, WithoutAnInitializedManagerComingBackSchedulesNothing) {
    GameManager& game = engine::createObject("GameManager").addComponent<GameManager>();
    // No frame has run, so the focus change reaches a game manager whose notification manager is
    // not initialized.
    game.onFocusChanged(true);  // before its boot has set the notifications up
    EXPECT_TRUE(package.scheduledNotifications().empty());
    EXPECT_EQ(stored(kKeys[0]), -1);
}

TEST_F(Reminders, AFailedSetUpIsLoggedAndTheStartGoesOn) {
    // Taking the one allowed initialization beforehand makes the boot's call the second, which is
    // refused with an error. Scheduling must then be skipped, not attempted.
    notifications->Initialize({});  // the boot's own Initialize now fails
    boot();
    EXPECT_TRUE(log.containsError("NotificationsManager already initialized."));
    EXPECT_TRUE(package.scheduledNotifications().empty());
    EXPECT_TRUE(log.contains("Start Level")) << "the boot went on";
}

TEST_F(Reminders, CancellingAReminderForgetsItsId) {
    GameManager& game = boot();
    // Read before the cancel, which erases the stored id; it is needed afterwards to look for the
    // reminder on the device.
    const std::int32_t daily = stored("DailyNotificationID");
    game.CancelNotification("DailyNotificationID");
    EXPECT_EQ(stored("DailyNotificationID"), -1);
    for (const DeliveredNotification& d : package.scheduledNotifications())
        EXPECT_NE(d.id, daily);
    EXPECT_EQ(package.scheduledNotifications().size(), 2u);
    game.CancelNotification("DailyNotificationID");  // nothing known: nothing happens
    EXPECT_EQ(package.scheduledNotifications().size(), 2u);
}

}  // namespace
}  // namespace BrumelGame

// The desktop notification package: ids, the schedule on disk, delivery as the clock moves,
// cancelling and the notification that opened the app.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/TempDir.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/LocalNotificationSchedule.h"
#include "engine/platform/WallClock.h"

namespace {

using namespace std::chrono_literals;
using engine::platform::DeliveredNotification;
using engine::platform::DesktopLocalNotifications;
using engine::platform::LocalNotification;
using engine::platform::ManualWallClock;
using engine::platform::NotificationChannel;
using engine::platform::NotificationImportance;

// Order is kept, so comparing the result with a literal list checks both which notifications are
// there and how they are sorted.
std::vector<std::int32_t> idsOf(const std::vector<DeliveredNotification>& list) {
    std::vector<std::int32_t> ids;
    ids.reserve(list.size());
    for (const auto& d : list) {
        ids.push_back(d.id);
    }
    return ids;
}

// The members are built in the order they are declared, and that order matters: the temporary
// folder and the manual clock must be in place before `package` is constructed, and they are torn
// down only after it is gone. Tests simulate a restart by constructing a second
// DesktopLocalNotifications in the same folder.
class DesktopNotifications : public ::testing::Test {
protected:
    // Due `delay` from the clock's current time (local time is UTC+1 here).
    LocalNotification dueIn(std::chrono::seconds delay, std::string title = "Come back") {
        LocalNotification n;
        n.title = std::move(title);
        n.text = "Your runner misses you";
        // The time is fixed when this is called, not when the notification is sent. The clock
        // starts at 2025-06-01 00:00 UTC, which is 01:00 local, so a delay of 60s gives 01:01
        // local.
        n.fireTime = engine::platform::localNow() + delay;
        return n;
    }
    std::vector<DeliveredNotification> received;
    // The handler appends to `received` in the fixture, so tests can check both the number of
    // events and their order. Only tests that call this see events.
    void listen(DesktopLocalNotifications& package) {
        package.addReceivedHandler(
            [this](const DeliveredNotification& d) { received.push_back(d); });
    }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    // Time stands still until a test calls advance(), so several notifications sent in a row with
    // the same delay share exactly one fire time.
    ManualWallClock clock{
        engine::platform::UtcTime{std::chrono::sys_days{std::chrono::year{2025} / 6 / 1}}, 1h};
    engine::platform::ScopedWallClock installedClock{clock};
    DesktopLocalNotifications package;
};

TEST_F(DesktopNotifications, ChoosesFreeIdsAndAnExplicitIdReplacesTheNotificationWithIt) {
    EXPECT_EQ(package.sendNotification(dueIn(60s, "a"), "c"), 1);
    package.sendNotificationWithExplicitId(dueIn(60s, "b"), "c", 2);
    // Automatic ids must skip those chosen explicitly. Id 1 was handed out above and 2 was claimed
    // by the caller, so the next free one is 3.
    EXPECT_EQ(package.sendNotification(dueIn(60s, "c"), "c"), 3) << "2 is taken";
    package.sendNotificationWithExplicitId(dueIn(30s, "b again"), "c", 2);
    const auto scheduled = package.scheduledNotifications();
    // The replacement moved id 2 from 60s to 30s, which puts it first. Ids 1 and 3 are both due at
    // 60s and stay in id order.
    EXPECT_EQ(idsOf(scheduled), (std::vector<std::int32_t>{2, 1, 3})) << "in time order";
    EXPECT_EQ(scheduled[0].notification.title, "b again");
}

TEST_F(DesktopNotifications, TheScheduleAndChannelsSurviveARestart) {
    NotificationChannel channel{.id = "reminder_channel", .title = "Reminders"};
    channel.importance = NotificationImportance::High;
    // An optional field is filled in as well, so the comparison after the restart covers it too.
    channel.vibrationPattern = std::vector<std::int64_t>{100, 200};
    package.registerChannel(channel);
    package.sendNotification(dueIn(24h), "reminder_channel");
    package.sendNotification(dueIn(48h), "reminder_channel");

    // The first package is still alive and nothing asks it to save, so the second can only know
    // the channel and schedule if each change was written as it was made.
    DesktopLocalNotifications restarted;
    EXPECT_EQ(restarted.channel("reminder_channel"), channel);
    EXPECT_EQ(restarted.scheduledNotifications(), package.scheduledNotifications());
    // Ids 1 and 2 are in the restored schedule. Starting again at 1 would silently replace a
    // pending notification.
    EXPECT_EQ(restarted.sendNotification(dueIn(72h), "reminder_channel"), 3)
        << "ids go on counting after a restart";
}

TEST_F(DesktopNotifications, ANotificationReachesTheHandlersOnceWhenTheClockPassesItsTime) {
    listen(package);
    package.sendNotification(dueIn(10s, "later"), "c");
    package.sendNotification(dueIn(5s, "sooner"), "c");
    // At 4s neither notification is due, the earlier one being set for 5s, so this poll must
    // deliver nothing.
    clock.advance(4s);
    package.poll();
    EXPECT_TRUE(received.empty());

    // The clock now stands at 10s, exactly the fire time of "later", so a notification is due at
    // its time and not just after it. The second poll must not deliver anything again.
    clock.advance(6s);
    package.poll();
    package.poll();
    ASSERT_EQ(received.size(), 2u);
    // They were sent in the opposite order; delivery follows the fire time even when one poll
    // finds both due.
    EXPECT_EQ(received[0].notification.title, "sooner");
    EXPECT_EQ(received[1].notification.title, "later");
    EXPECT_EQ(received[0].channel, "c");
    EXPECT_TRUE(package.scheduledNotifications().empty());
    EXPECT_EQ(package.displayedNotifications(), received);
    EXPECT_TRUE(log.inOrder({"Notification shown: sooner - Your runner misses you",
                             "Notification shown: later - Your runner misses you"}));
}

TEST_F(DesktopNotifications, ANotificationDueWhileTheAppWasClosedIsDisplayedWithoutAnEvent) {
    package.sendNotification(dueIn(1h, "while closed"), "c");
    package.sendNotification(dueIn(3h, "still ahead"), "c");
    // The first package is never polled after this step, so the notification due at 1h is still in
    // the saved schedule when the restarted package reads it.
    clock.advance(2h);

    DesktopLocalNotifications restarted;
    listen(restarted);
    restarted.poll();
    // The handler was added before the poll and still hears nothing: what came due before the
    // restart goes straight to the displayed list.
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(idsOf(restarted.displayedNotifications()), std::vector<std::int32_t>{1});
    EXPECT_EQ(idsOf(restarted.scheduledNotifications()), std::vector<std::int32_t>{2});
    EXPECT_FALSE(log.contains("Notification shown: while closed - Your runner misses you"));
}

TEST_F(DesktopNotifications, CancellingRemovesScheduledAndDisplayedNotificationsSeparately) {
    // Ids 1 to 4 fall due at 1s to 4s, so advancing the clock by 2s splits them into two displayed
    // and two scheduled.
    for (int i = 0; i < 4; ++i) {
        package.sendNotification(dueIn(std::chrono::seconds(1 + i)), "c");
    }
    clock.advance(2s);
    package.poll();  // 1 and 2 are displayed, 3 and 4 scheduled
    package.cancelScheduledNotification(1);
    package.cancelDisplayedNotification(3);
    // Both calls above named an id from the other list, so each must leave the two lists as they
    // were.
    EXPECT_EQ(idsOf(package.displayedNotifications()), (std::vector<std::int32_t>{1, 2}))
        << "a displayed notification is not a scheduled one";
    EXPECT_EQ(idsOf(package.scheduledNotifications()), (std::vector<std::int32_t>{3, 4}));
    package.cancelNotification(2);
    package.cancelNotification(3);
    // cancelNotification looks in both lists: 2 was displayed and 3 was scheduled, and each is
    // gone from its own.
    EXPECT_EQ(idsOf(package.displayedNotifications()), std::vector<std::int32_t>{1});
    EXPECT_EQ(idsOf(package.scheduledNotifications()), std::vector<std::int32_t>{4});
    package.cancelAllScheduledNotifications();
    package.cancelAllDisplayedNotifications();
    EXPECT_TRUE(package.scheduledNotifications().empty());
    EXPECT_TRUE(package.displayedNotifications().empty());
    // A fresh package reads the schedule from disk, so an empty list here shows that cancelling
    // was written out and not just applied in memory.
    EXPECT_TRUE(DesktopLocalNotifications().displayedNotifications().empty()) << "saved";
}

TEST_F(DesktopNotifications, OnlyADisplayedNotificationCanOpenTheApp) {
    package.sendNotification(dueIn(1s, "tapped"), "c");
    package.sendNotification(dueIn(1h), "c");
    EXPECT_EQ(package.openingNotification(), std::nullopt);
    clock.advance(1s);
    package.poll();
    // Id 2 is not due for an hour and id 9 was never issued; both are refused by returning false.
    EXPECT_FALSE(package.openWithNotification(2)) << "still scheduled";
    EXPECT_FALSE(package.openWithNotification(9));
    ASSERT_TRUE(package.openWithNotification(1));
    // This must hold before the dereferences below, because openingNotification() is an empty
    // optional until an opening succeeds.
    ASSERT_TRUE(package.openingNotification());
    EXPECT_EQ(package.openingNotification()->id, 1);
    EXPECT_EQ(package.openingNotification()->notification.title, "tapped");
}

TEST_F(DesktopNotifications, TheDisplayedListKeepsTheLatestOnes) {
    // Three more than the list can hold. Ids run from 1 to `count`, so the three oldest, 1 to 3,
    // are dropped and the list runs from 4 to `count`.
    const auto count = static_cast<int>(DesktopLocalNotifications::kMaxDisplayed) + 3;
    for (int i = 0; i < count; ++i) {
        package.sendNotification(dueIn(1s), "c");
    }
    clock.advance(1s);
    package.poll();
    const auto displayed = package.displayedNotifications();
    ASSERT_EQ(displayed.size(), DesktopLocalNotifications::kMaxDisplayed);
    EXPECT_EQ(displayed.front().id, 4);
    EXPECT_EQ(displayed.back().id, count);
}

TEST_F(DesktopNotifications, AnUnreadableScheduleIsMovedAsideAndThePackageStartsEmpty) {
    const auto file = dataDir / std::string(DesktopLocalNotifications::kFileName);
    // The three texts fail at different depths: one is not JSON at all, one lacks required lists,
    // and one has a scheduled entry whose id is a string.
    for (const std::string& text :
         {std::string("{ not json"), std::string(R"({"nextId": 1, "channels": []})"),
          std::string(R"({"nextId": 1, "channels": [], "scheduled": [{"id": "x"}],
                          "displayed": []})")}) {
        SCOPED_TRACE(text);
        engine::files::removeFile(file.string() + ".unreadable");  // each case under the first name
        // The fixture's `package` was built before this write, so only `fresh` below reads the
        // damaged file.
        engine::files::writeAtomically(file, text);
        log.clear();
        DesktopLocalNotifications fresh;
        EXPECT_TRUE(fresh.scheduledNotifications().empty());
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("kept it as " + file.string() + ".unreadable"),
                  std::string::npos)
            << log.errors()[0];
        // The moved file must hold the original text unchanged, so whatever the user had scheduled
        // can still be looked at.
        EXPECT_EQ(engine::files::readText(file.string() + ".unreadable"), text);
        // With the damaged file gone from its usual name, the next start does not trip over it
        // again.
        EXPECT_FALSE(engine::files::exists(file));
    }
}

TEST(LocalNotificationSchedule, ErrorsNameTheBrokenField) {
    const struct {
        const char* text;
        // A fragment expected somewhere in the error text. List entries are named with their
        // index, as in "channels[0]".
        const char* field;
    } cases[] = {
        {R"({"nextId": 1.5, "channels": [], "scheduled": [], "displayed": []})", "nextId"},
        {R"({"nextId": 1, "channels": [{"id": "c"}], "scheduled": [], "displayed": []})",
         "channels[0] has no \"title\""},
        {R"({"nextId": 1, "channels": [], "scheduled": [], "displayed": [{"id": 4294967296,
            "channel": "c", "title": "", "text": "", "smallIcon": "", "largeIcon": "",
            "fireTime": 0, "number": 0}]})",
         "displayed[0].id is not a 32-bit integer"},
        {R"({"nextId": 1, "channels": [], "scheduled": [{"id": 1, "channel": "c", "title": "",
            "text": "", "smallIcon": "", "largeIcon": "", "fireTime": 18446744073709551615,
            "number": 0, "fireAtUtc": 0}], "displayed": []})",
         "scheduled[0].fireTime is not a 64-bit integer"},
    };
    // The numbers sit just outside what each field can hold: 1.5 is no integer, 4294967296 is
    // 2^32, and 18446744073709551615 is 2^64 - 1, above the signed 64-bit maximum of
    // 9223372036854775807.
    for (const auto& c : cases) {
        try {
            engine::platform::scheduleFromJson(c.text);
            // ADD_FAILURE does not leave the test, so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::platform::ScheduleFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

}  // namespace

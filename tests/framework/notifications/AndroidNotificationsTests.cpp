// The Android adapter: its notifications' property mapping, scheduling through the package,
// channels and notifications received while the app runs.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "framework/notifications/CalendarTicks.h"
#include "framework/notifications/android/AndroidGameNotificationsPlatform.h"
#include "framework/notifications/android/AndroidNotificationChannel.h"
#include "tests/framework/notifications/NotificationTest.h"

namespace {

using namespace std::chrono_literals;
using namespace BrumelGameEngine::MobileNotifications;
using Android::AndroidGameNotification;
using Android::AndroidGameNotificationsPlatform;

// Checks the Android adapter by acting on its platform object and reading the result back from the
// device package behind it. The platform creates notifications, hands them to the package when
// they are scheduled, registers channels there and raises an event when the package delivers one.
// Ids come from the package and are written back into the caller's notification, so scheduling
// changes the object passed in. Delivery is driven by hand: a test advances the clock and then
// polls the package.
class AndroidNotifications : public tests::NotificationTest {
protected:
    // Built from the fixture's package, so what the platform schedules can be read back there.
    AndroidGameNotificationsPlatform platform{package};
};

TEST_F(AndroidNotifications, ANewNotificationHasTheRecordsZeroValuesAndTheDefaultChannel) {
    // Set before the notification is created, which takes its group from this default.
    platform.SetDefaultChannelId("default_channel");
    const auto n = platform.CreateTypedNotification();
    EXPECT_EQ(n->Group(), "default_channel");
    EXPECT_EQ(n->BadgeNumber(), 0) << "zero, not absent";
    EXPECT_EQ(n->DeliveryTime(), kZeroDateTime);
    EXPECT_EQ(n->Id(), std::nullopt);
    EXPECT_FALSE(n->Scheduled());

    n->SetBadgeNumber(5);
    EXPECT_EQ(n->BadgeNumber(), 5);
    // An absent badge is stored as -1 in the package's record and read back as none. Zero is a
    // real value, so 0 and none stay distinct.
    n->SetBadgeNumber(std::nullopt);
    EXPECT_EQ(n->BadgeNumber(), std::nullopt);
    EXPECT_EQ(n->InternalNotification().number, -1);

    // The setter accepts the value and drops it without an error, so the getter still reports
    // none.
    n->SetSubtitle("unsupported");
    EXPECT_EQ(n->Subtitle(), std::nullopt);
    n->SetGroup("news_channel");
    // Group and delivered channel read the same value, so setting the group chooses the channel.
    EXPECT_EQ(n->DeliveredChannel(), "news_channel");
    // Unlike the badge, the delivery time has no absent form, so clearing it throws.
    EXPECT_THROW(n->SetDeliveryTime(std::nullopt), std::invalid_argument);
}

TEST_F(AndroidNotifications, SchedulingStoresThePackagesIdAndSendsAgainUnderIt) {
    platform.SetDefaultChannelId("reminder_channel");
    const auto n = platform.CreateTypedNotification();
    n->SetTitle("And if you were playing a little?");
    n->SetDeliveryTime(localIn(24h));
    platform.ScheduleNotification(n);
    // The id was not set by the test: scheduling wrote the package's first id into the
    // notification.
    ASSERT_EQ(n->Id(), 1);
    EXPECT_TRUE(n->Scheduled());

    // Changed after the first scheduling. The notification now carries id 1, so the second call
    // replaces the entry instead of adding one.
    n->SetTitle("changed");
    platform.ScheduleNotification(n);
    const auto scheduled = package.scheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u) << "the same id replaces it";
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].channel, "reminder_channel");
    // Comparing the whole record also proves that the new title reached the package.
    EXPECT_EQ(scheduled[0].notification, n->InternalNotification());
}

TEST_F(AndroidNotifications, SchedulingRefusesNullAndForeignNotifications) {
    // A notification of some other platform.
    struct Other : IGameNotification {
        // The stub implements the complete interface with empty answers, so its type is the only
        // ground for refusing it.
        std::optional<std::int32_t> Id() const override { return {}; }
        void SetId(std::optional<std::int32_t>) override {}
        std::optional<std::string> Title() const override { return {}; }
        void SetTitle(std::optional<std::string>) override {}
        std::optional<std::string> Body() const override { return {}; }
        void SetBody(std::optional<std::string>) override {}
        std::optional<std::string> Subtitle() const override { return {}; }
        void SetSubtitle(std::optional<std::string>) override {}
        std::optional<std::string> Group() const override { return {}; }
        void SetGroup(std::optional<std::string>) override {}
        std::optional<std::int32_t> BadgeNumber() const override { return {}; }
        void SetBadgeNumber(std::optional<std::int32_t>) override {}
        std::optional<engine::platform::LocalTime> DeliveryTime() const override { return {}; }
        void SetDeliveryTime(std::optional<engine::platform::LocalTime>) override {}
        bool Scheduled() const override { return false; }
        std::optional<std::string> SmallIcon() const override { return {}; }
        void SetSmallIcon(std::optional<std::string>) override {}
        std::optional<std::string> LargeIcon() const override { return {}; }
        void SetLargeIcon(std::optional<std::string>) override {}
    };
    // A try block instead of EXPECT_THROW, because the message is compared too. ADD_FAILURE is
    // reached only when nothing was thrown.
    try {
        platform.ScheduleNotification(
            std::shared_ptr<IGameNotification>(std::make_shared<Other>()));
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Notification provided to ScheduleNotification isn't an "
                     "AndroidGameNotification.");
    }
    // A null pointer gets the narrower invalid_argument, which names the parameter. The wrong type
    // above is only required to be a logic_error.
    try {
        platform.ScheduleNotification(std::shared_ptr<IGameNotification>());
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("gameNotification"), std::string::npos);
    }
    // Both refusals must come before anything is handed to the package.
    EXPECT_TRUE(package.scheduledNotifications().empty());
}

TEST_F(AndroidNotifications, AChannelBuiltWithThreeArgumentsRegistersWithTheDefaults) {
    // Only id, name and description are given, so the settings checked below are the channel's
    // defaults.
    platform.RegisterChannel(
        {"reminder_channel", "Reminder Channel", " For reminder Notification"});
    const auto device = package.channel("reminder_channel");
    ASSERT_TRUE(device);
    EXPECT_EQ(device->title, "Reminder Channel");
    EXPECT_EQ(device->description, " For reminder Notification");
    EXPECT_EQ(device->importance, engine::platform::NotificationImportance::High);
    EXPECT_EQ(device->lockScreenVisibility, engine::platform::LockScreenVisibility::Public);
    EXPECT_TRUE(device->canShowBadge);
    EXPECT_TRUE(device->enableVibration);
    EXPECT_FALSE(device->enableLights);
    EXPECT_FALSE(device->canBypassDnd);
    // With no pattern given, the device channel has none at all, which differs from an empty list.
    EXPECT_EQ(device->vibrationPattern, std::nullopt);

    // Every setting here differs from the default checked above, so one that the mapping failed to
    // carry over would show.
    const GameNotificationChannel full("c", "n", "d", NotificationStyle::NoSound, false, true,
                                       false, true, PrivacyMode::Secret,
                                       std::vector<std::int32_t>{-1, 2147483647});
    const auto mapped = Android::ToDeviceChannel(full);
    EXPECT_EQ(mapped.importance, engine::platform::NotificationImportance::Low);
    EXPECT_EQ(mapped.lockScreenVisibility, engine::platform::LockScreenVisibility::Secret);
    EXPECT_FALSE(mapped.canShowBadge);
    EXPECT_TRUE(mapped.enableLights);
    EXPECT_FALSE(mapped.enableVibration);
    EXPECT_TRUE(mapped.canBypassDnd);
    // The pattern is widened from 32 to 64 bits with its sign kept: -1 stays -1, where a step
    // through an unsigned type would give 4294967295.
    EXPECT_EQ(mapped.vibrationPattern, (std::vector<std::int64_t>{-1, 2147483647}));
}

TEST_F(AndroidNotifications, ANotificationArrivingWhileRunningIsRaisedUntilDisposed) {
    std::vector<std::shared_ptr<IGameNotification>> arrived;
    platform.NotificationReceived().add(
        [&arrived](const std::shared_ptr<IGameNotification>& n) { arrived.push_back(n); });
    const auto n = platform.CreateTypedNotification();
    n->SetGroup("news_channel");
    n->SetBody("body");
    n->SetDeliveryTime(localIn(10s));
    platform.ScheduleNotification(n);
    // Moves the clock exactly to the delivery time, so a notification due at this very moment
    // counts as due. The poll then delivers it.
    clock.advance(10s);
    package.poll();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0]->Id(), n->Id());
    EXPECT_EQ(arrived[0]->Group(), "news_channel");
    EXPECT_EQ(arrived[0]->Body(), "body");
    // The arrived notification reports that it is not scheduled, since nothing is waiting at the
    // device for it any more.
    EXPECT_FALSE(arrived[0]->Scheduled());

    // Disposing stops the event but not scheduling: the next notification is still accepted, yet
    // the list stays at one entry.
    platform.Dispose();
    // The first delivery time has passed, so the same notification needs a new one before it can
    // be due again.
    n->SetDeliveryTime(localIn(10s));
    platform.ScheduleNotification(n);
    clock.advance(10s);
    package.poll();
    EXPECT_EQ(arrived.size(), 1u);
}

}  // namespace

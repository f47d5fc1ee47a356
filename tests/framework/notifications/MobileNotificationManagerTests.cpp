// The notification manager in each operating mode: when notifications reach the device, what
// is saved on focus loss and restored on focus gain, ids of queued notifications, a file that
// cannot be read, badges, arrivals and misuse.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/scene/SceneLoader.h"
#include "framework/notifications/DefaultSerializer.h"
#include "framework/notifications/MobileNotificationManager.h"
#include "framework/notifications/NotificationsFile.h"
#include "framework/notifications/QueuedNotificationId.h"
#include "tests/framework/notifications/NotificationTest.h"
#include "tests/framework/notifications/PlainNotifications.h"

namespace {

using namespace std::chrono_literals;
using namespace BrumelGameEngine::MobileNotifications;
using engine::platform::DeliveredNotification;

// Runs the notification manager in its operating modes and judges it by three things: the device
// package, the pending list and the saved file. Focus is the main trigger: losing it hands queued
// notifications to the device and writes the file, gaining it can restore entries from there.
// Initialize also reads the file, so tests that need earlier entries write them before starting
// the manager. Due notifications arrive when a test advances the clock and polls the package. A
// restart replaces the manager but keeps the package and folder, as a new run of the app would
// find them.
std::vector<std::int32_t> idsOf(const std::vector<DeliveredNotification>& list) {
    std::vector<std::int32_t> ids;
    ids.reserve(list.size());
    for (const auto& d : list) {
        ids.push_back(d.id);
    }
    return ids;
}

class NotificationManager : public tests::NotificationTest {
protected:
    NotificationManager() { world().createScene("Boot"); }
    // The read fault is set through a free function and is not part of the fixture, so it is
    // cleared even when a failed ASSERT ends a test early. Otherwise it could reach the next test.
    ~NotificationManager() override { engine::files::setReadFaultForTesting({}); }

    // The order matters: Initialize makes the first channel the default for new notifications.
    const std::vector<GameNotificationChannel> channels{
        {"default_channel", "Default Channel", " For Generic Notification"},
        {"reminder_channel", "Reminder Channel", " For reminder Notification"},
        {"news_channel", "News Channel", " For news Notification"}};

    // Sets the mode before Initialize, which already acts on it when it reads the saved file. A
    // second Initialize throws, so call this once per manager. The returned reference ends with
    // the manager's object.
    MobileNotificationManager& start(OperatingMode mode) {
        MobileNotificationManager& m = *MobileNotificationManager::Instance();
        m.mode = mode;
        m.Initialize(channels);
        return m;
    }
    // A notification due `delay` from now, made by the manager.
    std::shared_ptr<IGameNotification> make(MobileNotificationManager& m,
                                            engine::platform::Ticks delay,
                                            std::string title = "reminder") {
        // Needs an initialized manager, because CreateNotification throws before that. A negative
        // delay gives a delivery time in the past.
        auto n = m.CreateNotification();
        n->SetTitle(std::move(title));
        n->SetBody("Click here to test your balance");
        n->SetDeliveryTime(localIn(delay));
        return n;
    }
    // The manager's object goes and a new one starts, as after a restart of the app.
    MobileNotificationManager& restart(OperatingMode mode) {
        // Destroyed at once, so that Instance() in start() finds no old manager. References to the
        // old one are dead from here on. Focus returns only afterwards, so the old manager does
        // not react to it.
        engine::destroyImmediate(MobileNotificationManager::Instance()->sceneObject());
        loop.setFocused(true);  // a new run starts in front
        return start(mode);
    }
    std::filesystem::path savedFile() const { return dataDir / "notifications.bin"; }
    std::vector<std::shared_ptr<IGameNotification>> saved() {
        // A plain platform reads the file, so the check does not depend on the manager or on the
        // Android adapter.
        tests::PlainNotificationsPlatform reader;
        // value() throws when there is nothing to read, so a missing file fails the test instead
        // of passing for an empty list.
        return ReadNotificationsFile(engine::files::readAll(savedFile()).value(), reader);
    }
    void save(const std::vector<std::shared_ptr<IGameNotification>>& list) {
        // Writes the file without the manager. Call it before start(), since Initialize is what
        // reads it.
        engine::files::writeAtomically(savedFile(), WriteNotificationsFile(list));
    }
};

TEST_F(NotificationManager, EveryOperationNeedsInitializeFirstAndInitializeRunsOnce) {
    MobileNotificationManager& m = *MobileNotificationManager::Instance();
    EXPECT_TRUE(log.contains("Awake mobile notification manager"));
    EXPECT_EQ(m.Mode(), OperatingMode::NoQueue) << "the code defaults";
    EXPECT_TRUE(m.AutoBadging());
    // Scheduling null is among these on purpose: the missing Initialize is reported first,
    // although after Initialize a null is simply answered with null.
    const std::vector<std::function<void()>> operations = {
        [&] { m.CreateNotification(); },   [&] { m.ScheduleNotification(nullptr); },
        [&] { m.CancelNotification(1); },  [&] { m.CancelAllNotifications(); },
        [&] { m.DismissNotification(1); }, [&] { m.DismissAllNotifications(); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "ran before Initialize";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Must call Initialize() first.");
        }
    }
    loop.setFocused(false);  // ignored before Initialize
    // Losing focus would write the file, so its absence shows that the change was ignored.
    EXPECT_FALSE(engine::files::exists(savedFile()));

    m.Initialize(channels);
    EXPECT_TRUE(m.Initialized());
    try {
        m.Initialize(channels);
        ADD_FAILURE() << "initialized twice";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "NotificationsManager already initialized.");
    }
}

TEST_F(NotificationManager, TheModeAndAutoBadgingAreSceneSettings) {
    // The loader finds the component by its type name in the scene text, so the type is registered
    // before loading.
    engine::registerType<MobileNotificationManager>();
    world().addLoadedScene(engine::SceneLoader::loadText(
        R"({ "objects": [ { "name": "Notifications", "components": [
               { "type": "BrumelGameEngine::MobileNotifications::MobileNotificationManager",
                 "mode": "QueueClearAndReschedule", "autoBadging": false } ] } ] })",
        "entryScene.scene.json", "entryScene"));
    // Instance() returns the component from the scene and does not create another, as the object's
    // name shows. Both settings differ from the code defaults, NoQueue and true, so they must have
    // come from the scene.
    MobileNotificationManager& m = *MobileNotificationManager::Instance();
    EXPECT_EQ(m.sceneObject().name(), "Notifications");
    EXPECT_EQ(m.Mode(), OperatingMode::QueueClearAndReschedule);
    EXPECT_FALSE(m.AutoBadging());
}

TEST_F(NotificationManager, InitializeRegistersTheChannelsAndTheFirstIsTheDefault) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    for (const auto& channel : channels) {
        ASSERT_TRUE(package.channel(channel.Id)) << channel.Id;
        EXPECT_EQ(package.channel(channel.Id)->description, channel.Description);
    }
    EXPECT_EQ(m.CreateNotification()->Group(), "default_channel");
    // No serializer was set, so Initialize supplied the one that writes to the data folder.
    auto* serializer = dynamic_cast<DefaultSerializer*>(m.Serializer());
    ASSERT_NE(serializer, nullptr);
    EXPECT_EQ(serializer->filename(), savedFile());
}

TEST_F(NotificationManager, WithoutTheQueueANotificationReachesTheDeviceAtOnce) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    const auto n = make(m, 24h);
    const auto pending = m.ScheduleNotification(n);
    ASSERT_NE(pending, nullptr);
    // An entry is not marked for rescheduling unless the caller marks it.
    EXPECT_FALSE(pending->Reschedule);
    EXPECT_EQ(n->Id(), 1) << "the id the device gave";
    EXPECT_TRUE(n->Scheduled());
    EXPECT_EQ(idsOf(package.scheduledNotifications()), std::vector<std::int32_t>{1});
    EXPECT_EQ(m.PendingNotifications().size(), 1u);
    // Null is not an error once the manager is initialized: nothing is scheduled and null comes
    // back.
    EXPECT_EQ(m.ScheduleNotification(nullptr), nullptr);
}

TEST_F(NotificationManager, TheQueueHoldsNotificationsBackUntilFocusIsLost) {
    MobileNotificationManager& m = start(OperatingMode::Queue);
    const auto n = make(m, 24h);
    m.ScheduleNotification(n);
    ASSERT_TRUE(n->Id());
    // The queue makes the id from the current time because the device has not given one yet. The
    // test can compute the same value since it has not advanced the clock in between.
    EXPECT_EQ(*n->Id(), QueuedNotificationId(engine::platform::localNow()));
    EXPECT_GE(*n->Id(), 0);
    EXPECT_FALSE(n->Scheduled());
    EXPECT_TRUE(package.scheduledNotifications().empty());

    // The change acts within this call, so no frame is needed before the checks. The device
    // receives the notification under the id it had in the queue.
    loop.setFocused(false);
    EXPECT_TRUE(n->Scheduled());
    EXPECT_EQ(idsOf(package.scheduledNotifications()), std::vector<std::int32_t>{*n->Id()});
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0]->Id(), n->Id());
}

TEST_F(NotificationManager, NotificationsQueuedInTheSameMomentGetTheirOwnIds) {
    MobileNotificationManager& m = start(OperatingMode::Queue);
    // Computed with the clock standing still, so the notifications queued below all start from
    // this same value.
    const std::int32_t derived = QueuedNotificationId(engine::platform::localNow());
    auto given = make(m, 1h);
    given->SetId(derived + 1);  // an id a caller chose is kept, and taken into account
    m.ScheduleNotification(given);
    std::vector<std::int32_t> ids;
    // The clock is not advanced in this loop, so each notification after the first collides and
    // has to look for the next free id.
    for (const auto delay : {72h, 48h, 24h}) {
        const auto n = make(m, delay);
        m.ScheduleNotification(n);
        ids.push_back(n->Id().value());
    }
    // With derived as d and d + 1 already taken by the caller, the first gets d, the second passes
    // d and d + 1 and gets d + 2, and the third gets d + 3.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{derived, derived + 2, derived + 3}));
    loop.setFocused(false);
    // The given one plus three from the loop. A shared id would have replaced an entry and left
    // fewer.
    EXPECT_EQ(package.scheduledNotifications().size(), 4u) << "the device keeps every one";
    // The search wraps to 0 rather than adding one to the largest value, which would overflow a
    // signed integer. Ids therefore stay non-negative.
    EXPECT_EQ(FirstFreeId(INT32_MAX, [](std::int32_t id) { return id == INT32_MAX; }), 0)
        << "past the largest id comes 0";
}

TEST_F(NotificationManager, OnFocusLossTheQueueDropsWhatIsDueInUnderTwoSeconds) {
    MobileNotificationManager& m = start(OperatingMode::Queue);
    // One second is under the limit and minus five is already past, so both go. Three seconds
    // stays above two even after the small clock steps in the loop.
    const auto soon = make(m, 1s, "soon");
    const auto past = make(m, -5s, "past");
    const auto justInTime = make(m, 3s, "in time");
    for (const auto& n : {soon, past, justInTime}) {
        m.ScheduleNotification(n);
        clock.advance(1us);  // distinct queue ids
    }
    loop.setFocused(false);
    ASSERT_EQ(m.PendingNotifications().size(), 1u);
    // The entry still holds the very object the caller scheduled, not a copy.
    EXPECT_EQ(m.PendingNotifications()[0]->Notification, justInTime);
    const auto scheduled = package.scheduledNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].notification.title, "in time");
}

TEST_F(NotificationManager, AutoBadgingNumbersQueuedNotificationsByTimeAndSavesNoBadges) {
    MobileNotificationManager& m = start(OperatingMode::Queue);
    // Scheduled out of time order, so numbering by order of arrival would give the three-hour one
    // badge 1 instead of 3.
    for (const auto delay : {3h, 1h, 2h}) {
        auto n = make(m, delay, std::to_string(delay.count()) + "h");
        // A notification with a badge of its own turns automatic numbering off, so the badge is
        // cleared to none.
        n->SetBadgeNumber(std::nullopt);  // a new notification of the device has badge 0
        m.ScheduleNotification(n);
        clock.advance(1us);
    }
    loop.setFocused(false);
    std::map<std::string, std::int32_t> badges;
    for (const auto& d : package.scheduledNotifications()) {
        // Keyed by title, so the comparison does not depend on the order in which the package
        // lists its entries.
        badges[d.notification.title] = d.notification.number;
    }
    EXPECT_EQ(badges, (std::map<std::string, std::int32_t>{{"1h", 1}, {"2h", 2}, {"3h", 3}}));
    const auto file = saved();
    ASSERT_EQ(file.size(), 3u);
    for (const auto& n : file) {
        // The automatic numbers go to the device only; the file keeps each badge as absent.
        EXPECT_EQ(n->BadgeNumber(), std::nullopt);
    }
}

// true: auto badging is on but one notification carries its own badge; false: it is off.
class NoAutoBadging : public NotificationManager, public ::testing::WithParamInterface<bool> {};

TEST_P(NoAutoBadging, LeavesTheBadgesAsTheyAre) {
    const bool ownBadge = GetParam();
    MobileNotificationManager& m = *MobileNotificationManager::Instance();
    // Done step by step instead of through start(), so that auto badging is set before Initialize
    // runs.
    m.mode = OperatingMode::Queue;
    m.SetAutoBadging(ownBadge);
    m.Initialize(channels);
    for (int i = 0; i < 2; ++i) {
        // The first one made is due in two hours and the second in one, so the device lists them
        // in reverse order of creation.
        auto n = make(m, std::chrono::hours(2 - i));
        // Only the first gets a badge of its own, and only in the run where auto badging is on.
        n->SetBadgeNumber(ownBadge && i == 0 ? std::optional<std::int32_t>(9) : std::nullopt);
        m.ScheduleNotification(n);
        clock.advance(1us);
    }
    loop.setFocused(false);
    std::vector<std::int32_t> numbers;  // in time order: the second, then the first
    for (const auto& d : package.scheduledNotifications()) {
        numbers.push_back(d.notification.number);
    }
    // -1 stands for no badge. With auto badging on, the single 9 is enough to leave the other
    // notification unnumbered as well.
    EXPECT_EQ(numbers,
              (ownBadge ? std::vector<std::int32_t>{-1, 9} : std::vector<std::int32_t>{-1, -1}));
}

// Runs the test twice, once with false and once with true.
INSTANTIATE_TEST_SUITE_P(OffOrOwnBadge, NoAutoBadging, ::testing::Bool());

TEST_F(NotificationManager, EachFrameTheQueueForgetsNotificationsWhoseTimeHasPassed) {
    MobileNotificationManager& m = start(OperatingMode::Queue);
    // Focus is never lost here, so both notifications stay in the manager's queue and do not reach
    // the device.
    m.ScheduleNotification(make(m, 1s));
    clock.advance(1us);
    m.ScheduleNotification(make(m, 1h));
    frames(1);
    EXPECT_EQ(m.PendingNotifications().size(), 2u);
    // Two seconds pass the first delivery time but not the second, and the next frame drops just
    // the first entry.
    clock.advance(2s);
    frames(1);
    EXPECT_EQ(m.PendingNotifications().size(), 1u);
}

TEST_F(NotificationManager, FocusLossSavesTheScheduledOnesAndFocusGainRestoresThoseAhead) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    // Without the queue the device numbers these 1 and 2 as they are scheduled, which is why the
    // restored one has id 2 below.
    m.ScheduleNotification(make(m, 1h, "in an hour"));
    m.ScheduleNotification(make(m, 3h, "in three hours"));
    loop.setFocused(false);
    ASSERT_EQ(saved().size(), 2u);
    EXPECT_EQ(saved()[1]->Title(), "in three hours");
    EXPECT_EQ(saved()[1]->Group(), "default_channel");

    // Two hours pass the first delivery time and leave the second one hour ahead, hence
    // localIn(1h) below.
    clock.advance(2h);
    package.poll();  // the first is shown
    // The earlier reference m is dead after this call; use only the new one.
    MobileNotificationManager& again = restart(OperatingMode::NoQueue);
    ASSERT_EQ(again.PendingNotifications().size(), 1u) << "the past one is not restored";
    const auto& restored = again.PendingNotifications()[0]->Notification;
    EXPECT_EQ(restored->Title(), "in three hours");
    EXPECT_EQ(restored->Id(), 2);
    EXPECT_EQ(restored->DeliveryTime(), localIn(1h));
    EXPECT_FALSE(restored->Scheduled()) << "the device still has it; it is not sent again";
    EXPECT_EQ(idsOf(package.scheduledNotifications()), std::vector<std::int32_t>{2});

    loop.setFocused(false);
    // Losing focus rewrites the file even when there is nothing to save, so the restored entry
    // disappears from it while the device still holds the notification.
    EXPECT_TRUE(saved().empty()) << "restored entries are not scheduled, so not saved again";
}

TEST_F(NotificationManager, ClearAndRescheduleCancelsEverythingAndSchedulesOnlyMarkedOnesAhead) {
    // What a previous run saved: one ahead, one past.
    tests::PlainNotificationsPlatform plain;
    auto ahead = plain.CreateNotification();
    ahead->SetId(41);
    ahead->SetTitle("ahead");
    ahead->SetGroup("reminder_channel");
    ahead->SetDeliveryTime(localIn(5h));
    auto past = plain.CreateNotification();
    past->SetId(42);
    past->SetDeliveryTime(localIn(-1h));
    save({ahead, past});
    // Sent straight to the package, so the device holds something that neither the manager nor the
    // file knows about. Starting in a clearing mode must remove it too.
    engine::platform::LocalNotification stale;
    stale.fireTime = localIn(9h);
    package.sendNotificationWithExplicitId(stale, "default_channel", 77);

    MobileNotificationManager& m = start(OperatingMode::QueueClearAndReschedule);
    EXPECT_TRUE(package.scheduledNotifications().empty()) << "cleared at the device";
    ASSERT_EQ(m.PendingNotifications().size(), 1u);
    // Entries restored in this mode come back marked, so they are saved again at each focus loss
    // for as long as they lie ahead.
    EXPECT_TRUE(m.PendingNotifications()[0]->Reschedule);
    EXPECT_EQ(m.PendingNotifications()[0]->Notification->Id(), 41);

    clock.advance(1us);
    // Not marked by the caller, so it reaches the device on focus loss but is left out of the
    // file.
    m.ScheduleNotification(make(m, 2h, "not marked"));
    loop.setFocused(false);
    // The restored 41 and the new one. The past 42 was dropped on restoring, and 77 was cleared at
    // the start.
    EXPECT_EQ(package.scheduledNotifications().size(), 2u);
    const auto file = saved();
    ASSERT_EQ(file.size(), 1u) << "only the entry marked for rescheduling";
    EXPECT_EQ(file[0]->Id(), 41);
    EXPECT_EQ(file[0]->Group(), "reminder_channel");
}

TEST_F(NotificationManager, ClearingWithoutReschedulingRestoresAndSavesNothing) {
    tests::PlainNotificationsPlatform plain;
    auto ahead = plain.CreateNotification();
    ahead->SetDeliveryTime(localIn(5h));
    save({ahead});
    // This mode clears without restoring, so the entry in the file is ignored although it is still
    // five hours ahead.
    MobileNotificationManager& m = start(OperatingMode::QueueAndClear);
    EXPECT_TRUE(m.PendingNotifications().empty());
    m.ScheduleNotification(make(m, 2h));
    loop.setFocused(false);
    EXPECT_EQ(package.scheduledNotifications().size(), 1u);
    // The entry saved before the start is gone as well, because the file is replaced and not added
    // to.
    EXPECT_TRUE(saved().empty()) << "the file is rewritten, empty";
}

TEST_F(NotificationManager, ATruncatedFileIsKeptAsideAndReadsAsNoSavedNotifications) {
    tests::PlainNotificationsPlatform plain;
    auto ahead = plain.CreateNotification();
    ahead->SetDeliveryTime(localIn(5h));
    auto bytes = WriteNotificationsFile(std::vector{ahead});
    // Cutting three bytes off the end leaves the only record incomplete, with its delivery time
    // broken off as the message below says.
    bytes.resize(bytes.size() - 3);
    engine::files::writeAtomically(savedFile(), bytes);

    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    EXPECT_TRUE(m.PendingNotifications().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(savedFile().string() + " is unreadable (the file ends inside "
                                                          "the delivery time of record 0"),
              std::string::npos)
        << log.errors()[0];
    // The damaged bytes are kept unchanged under the new name, so the next save cannot overwrite
    // them.
    EXPECT_EQ(engine::files::readAll(savedFile().string() + ".unreadable"), bytes);
    EXPECT_FALSE(engine::files::exists(savedFile()));
}

// Marked entries live only in the file between runs: a read that fails for a moment must not
// let the next focus loss replace them.
TEST_F(NotificationManager, AFileThatCannotBeReadIsKeptUntilItReads) {
    tests::PlainNotificationsPlatform plain;
    auto ahead = plain.CreateNotification();
    ahead->SetId(41);
    ahead->SetDeliveryTime(localIn(5h));
    save({ahead});
    // Taken before the fault is set, to compare with the file after the focus loss.
    const auto bytes = engine::files::readAll(savedFile());
    const std::filesystem::path file = savedFile();
    // Fails reads of the saved file alone with an I/O error; 0 lets other reads through. The path
    // is captured by value because the function is stored and could outlive this test's locals.
    engine::files::setReadFaultForTesting(
        [file](const std::filesystem::path& read) { return read == file ? EIO : 0; });

    MobileNotificationManager& m = start(OperatingMode::QueueClearAndReschedule);
    // The fault covered only the read in Initialize. The file is readable again, but the manager's
    // list still lacks its entry.
    engine::files::setReadFaultForTesting({});  // passes before the next focus change
    EXPECT_TRUE(m.PendingNotifications().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(file.string() + " could not be read"), std::string::npos)
        << log.errors()[0];
    m.ScheduleNotification(make(m, 2h));
    // A save at this point would replace the file with a list that does not contain 41, so the
    // manager has to skip it.
    loop.setFocused(false);
    EXPECT_EQ(engine::files::readAll(savedFile()), bytes) << "not replaced";
    // A failed read says nothing about the contents, so the file stays in place instead of being
    // set aside like a damaged one.
    EXPECT_FALSE(engine::files::exists(file.string() + ".unreadable"));

    // Gaining focus reads the file again. The list then holds 41 alone, without the two-hour
    // notification scheduled in the meantime.
    loop.setFocused(true);
    ASSERT_EQ(m.PendingNotifications().size(), 1u);
    EXPECT_EQ(m.PendingNotifications()[0]->Notification->Id(), 41) << "restored once it reads";
    // Once the file has been read, saving works again, and the marked entry is written back.
    loop.setFocused(false);
    ASSERT_EQ(saved().size(), 1u);
    EXPECT_EQ(saved()[0]->Id(), 41);
}

TEST_F(NotificationManager, ANotificationArrivingWhileRunningIsLoggedAndLeavesThePendingList) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    auto n = make(m, 10s, "And if you were playing a little?");
    n->SetGroup("reminder_channel");
    m.ScheduleNotification(n);
    // A second one an hour ahead, so the check below shows that arrival removes only the entry
    // that arrived.
    m.ScheduleNotification(make(m, 1h));
    clock.advance(10s);
    package.poll();
    EXPECT_TRUE(log.contains(
        "Notification received : 1\n\n Notification received: \n .Title: And if you were "
        "playing a little?\n .Body: Click here to test your balance\n .Channel: "
        "reminder_channel"));
    // The device numbered them 1 and 2, so what remains is the later one.
    ASSERT_EQ(m.PendingNotifications().size(), 1u);
    EXPECT_EQ(m.PendingNotifications()[0]->Notification->Id(), 2);
}

TEST_F(NotificationManager, TheNotificationThatOpenedTheAppIsCancelledAtStartUp) {
    // Given to the package directly and already due, so the poll displays it before any manager
    // exists.
    engine::platform::LocalNotification tapped;
    tapped.fireTime = localIn(-1min);
    package.sendNotificationWithExplicitId(tapped, "default_channel", 5);
    package.poll();
    // Must come before start(): the manager looks for the opening notification while it starts up.
    ASSERT_TRUE(package.openWithNotification(5));
    start(OperatingMode::NoQueue);
    EXPECT_TRUE(log.contains("App was opened with notification"));
    EXPECT_TRUE(package.displayedNotifications().empty());
}

TEST_F(NotificationManager, CancelAndDismissReachTheDeviceAndCancelForgetsThePendingEntry) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    // The device numbers these 1, 2 and 3 in this order, and the calls below use those ids.
    m.ScheduleNotification(make(m, 1s));
    m.ScheduleNotification(make(m, 1h));
    m.ScheduleNotification(make(m, 2h));
    clock.advance(1s);
    package.poll();  // 1 is displayed now
    // Dismissing acts on what is displayed; cancelling acts on what is still scheduled and on its
    // pending entry.
    m.DismissNotification(1);
    EXPECT_TRUE(package.displayedNotifications().empty());
    EXPECT_EQ(m.PendingNotifications().size(), 2u)
        << "arrival removed 1; dismissing keeps the rest";

    m.CancelNotification(2);
    EXPECT_EQ(idsOf(package.scheduledNotifications()), std::vector<std::int32_t>{3});
    ASSERT_EQ(m.PendingNotifications().size(), 1u);
    EXPECT_EQ(m.PendingNotifications()[0]->Notification->Id(), 3);
    m.CancelAllNotifications();
    EXPECT_TRUE(package.scheduledNotifications().empty());
    EXPECT_TRUE(m.PendingNotifications().empty());
}

TEST_F(NotificationManager, ADestroyedManagerStopsListening) {
    MobileNotificationManager& m = start(OperatingMode::NoQueue);
    m.ScheduleNotification(make(m, 10s));
    // Removal is followed by a frame so that it has taken effect before the notification falls
    // due.
    engine::destroy(m.sceneObject());
    frames(1);
    clock.advance(10s);
    package.poll();
    // This text follows the format checked in the arrival test above. Change both together, or its
    // absence no longer proves anything.
    EXPECT_FALSE(
        log.indexOf("Notification received : 1\n\n Notification received: \n .Title: "
                    "reminder\n .Body: Click here to test your balance\n .Channel: "
                    "default_channel"));
    // Delivery belongs to the device, so a scheduled notification is still displayed after its
    // manager has gone.
    EXPECT_EQ(package.displayedNotifications().size(), 1u) << "the device still showed it";
}

TEST(PendingNotification, RequiresANotification) {
    // The constructor refuses null, so code that walks the pending list can rely on an entry
    // having been built with a notification.
    EXPECT_THROW(PendingNotification(nullptr), std::invalid_argument);
}

}  // namespace

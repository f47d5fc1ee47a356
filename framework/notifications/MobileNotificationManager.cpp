/*
 * Keeps the list of pending notifications in step with the device and with the saved copy.
 * Initialize must come first: it makes the platform, subscribes to arrivals, picks a serializer
 * and restores. After that, focus changes drive the cycle: OnBackgrounding hands held-back
 * notifications to the device and saves the scheduled ones, and OnForegrounding rebuilds the list
 * from what was saved. The mode flags decide whether timed notifications wait for the background
 * and whether the device is cleared on return.
 */
#include "framework/notifications/MobileNotificationManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/platform/WallClock.h"
#include "framework/notifications/DefaultSerializer.h"
#include "framework/notifications/QueuedNotificationId.h"
#include "framework/notifications/android/AndroidGameNotificationsPlatform.h"

namespace BrumelGameEngine::MobileNotifications {

using engine::platform::LocalTime;

MobileNotificationManager::MobileNotificationManager() = default;
MobileNotificationManager::~MobileNotificationManager() = default;

void MobileNotificationManager::describe(engine::TypeInfo<MobileNotificationManager>& t) {
    t.field("mode", &MobileNotificationManager::mode)
        .field("autoBadging", &MobileNotificationManager::autoBadging);
}

// Defined here because the conversion to the interface pointer needs the complete Android type,
// which the header only forward-declares.
IGameNotificationsPlatform* MobileNotificationManager::notificationPlatform() const {
    return platform.get();
}

void MobileNotificationManager::onCreate() {
    Singleton<MobileNotificationManager>::onCreate();
    engine::log("Awake mobile notification manager");
}

void MobileNotificationManager::RequireInitialized() const {
    if (!initialized) {
        throw std::logic_error("Must call Initialize() first.");
    }
}

// The order matters: the platform must exist before channels and handlers are attached, and the
// serializer must be chosen before OnForegrounding reads through it.
void MobileNotificationManager::Initialize(std::span<const GameNotificationChannel> channels) {
    if (initialized) {
        throw std::logic_error("NotificationsManager already initialized.");
    }
    // Set before OnForegrounding runs, since that may call ScheduleNotification, which throws
    // while the flag is clear.
    initialized = true;
    pendingNotifications.clear();
    platform = std::make_shared<Android::AndroidGameNotificationsPlatform>();

    // Given channels A and B, A's Id becomes the default and both are registered; an empty span
    // sets no default.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i == 0) {
            platform->SetDefaultChannelId(channels[i].Id);
        }
        platform->RegisterChannel(channels[i]);
    }

    if (const auto opening = platform->OpeningNotificationId()) {
        engine::log("App was opened with notification");
        platform->CancelScheduledOrDisplayed(*opening);
    }

    // The handler captures this, so its id is kept for onDestroyed to remove it.
    receivedHandler = platform->NotificationReceived().add(
        [this](const std::shared_ptr<IGameNotification>& n) { OnNotificationReceived(n); });

    if (!serializer) {
        serializer = std::make_shared<DefaultSerializer>(engine::paths::persistentDataPath() /
                                                         DefaultFilename);
    }
    OnForegrounding();
}

std::shared_ptr<IGameNotification> MobileNotificationManager::CreateNotification() {
    RequireInitialized();
    return platform ? platform->CreateNotification() : nullptr;
}

// An entry is recorded whether the notification goes out now or waits; the returned entry is the
// one in the list, so setting Reschedule on it affects what OnBackgrounding saves.
std::shared_ptr<PendingNotification> MobileNotificationManager::ScheduleNotification(
    const std::shared_ptr<IGameNotification>& notification) {
    RequireInitialized();
    if (!notification || !platform) {
        return nullptr;
    }
    // Only a timed notification in Queue mode waits. One due at 18:00 stays here until
    // OnBackgrounding, while one without a delivery time goes to the device at once.
    if (!HasFlag(mode, OperatingMode::Queue) || !notification->DeliveryTime()) {
        platform->ScheduleNotification(notification);
    } else if (!notification->Id()) {
        // Held back: the device gives no id until it is scheduled, so derive one now.
        notification->SetId(FirstFreeId(
            QueuedNotificationId(engine::platform::localNow()), [this](std::int32_t id) {
                // An entry without an id compares unequal to every number, so it never blocks a
                // candidate.
                return std::any_of(
                    pendingNotifications.begin(), pendingNotifications.end(),
                    [id](const auto& pending) { return pending->Notification->Id() == id; });
            }));
    }
    auto pending = std::make_shared<PendingNotification>(notification);
    pendingNotifications.push_back(pending);
    return pending;
}

// The platform is told even when no entry matches, because the device may hold notifications the
// list has forgotten. Erasing the entry keeps a held-back notification from being sent at the next
// OnBackgrounding.
void MobileNotificationManager::CancelNotification(std::int32_t notificationId) {
    RequireInitialized();
    if (!platform) {
        return;
    }
    platform->CancelNotification(notificationId);
    const auto it = std::find_if(
        pendingNotifications.begin(), pendingNotifications.end(),
        [notificationId](const auto& p) { return p->Notification->Id() == notificationId; });
    if (it != pendingNotifications.end()) {
        pendingNotifications.erase(it);
    }
}

void MobileNotificationManager::CancelAllNotifications() {
    RequireInitialized();
    if (!platform) {
        return;
    }
    platform->CancelAllScheduledNotifications();
    // Held-back notifications are known only to this list, so clearing it is what stops them.
    pendingNotifications.clear();
}

void MobileNotificationManager::DismissNotification(std::int32_t notificationId) {
    RequireInitialized();
    if (platform) {
        platform->DismissNotification(notificationId);
    }
}

void MobileNotificationManager::DismissAllNotifications() {
    RequireInitialized();
    if (platform) {
        platform->DismissAllDisplayedNotifications();
    }
}

// Drops entries whose time has passed, in Queue mode only. In the other modes they stay until they
// arrive, are cancelled or the list is rebuilt on foregrounding.
void MobileNotificationManager::onFrame() {
    if (!initialized || !HasFlag(mode, OperatingMode::Queue) || pendingNotifications.empty()) {
        return;
    }
    const LocalTime now = engine::platform::localNow();
    // Going backwards keeps the erase from shifting entries not yet visited: erasing index 1 of 3
    // moves only the old index 2, which is already done.
    for (std::size_t i = pendingNotifications.size(); i-- > 0;) {
        const auto delivery = pendingNotifications[i]->Notification->DeliveryTime();
        if (delivery && *delivery < now) {
            pendingNotifications.erase(pendingNotifications.begin() +
                                       static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Focus can change before Initialize; there is then no platform to tell and nothing to save.
void MobileNotificationManager::onFocusChanged(bool focused) {
    if (!platform || !initialized) {
        return;
    }
    if (focused) {
        OnForegrounding();
    } else {
        OnBackgrounding();
    }
}

// Needs a platform, which both callers ensure. Of the saved notifications only those due strictly
// later than now return; those overdue or without a delivery time are dropped.
void MobileNotificationManager::OnForegrounding() {
    // The saved list replaces the one in memory, so anything OnBackgrounding did not save is
    // forgotten here.
    pendingNotifications.clear();
    platform->OnForeground();

    const auto saved = serializer ? serializer->Deserialize(*platform) : std::nullopt;
    const LocalTime now = engine::platform::localNow();
    const auto isAhead = [&now](const std::shared_ptr<IGameNotification>& n) {
        const auto delivery = n->DeliveryTime();
        return delivery && *delivery > now;
    };

    if (HasFlag(mode, OperatingMode::ClearOnForegrounding)) {
        // Cancelling comes before rescheduling, or it would wipe out what the loop has just sent.
        platform->CancelAllScheduledNotifications();
        if (HasFlag(mode, OperatingMode::RescheduleAfterClearing) && saved) {
            for (const auto& n : *saved) {
                if (isAhead(n)) {
                    if (auto pending = ScheduleNotification(n)) {
                        // Without the mark the next OnBackgrounding would leave the entry out of
                        // the save, and it would survive only one round trip.
                        pending->Reschedule = true;
                    }
                }
            }
        }
        return;
    }
    if (saved) {
        // The device still holds these; they are only remembered, not sent again.
        for (const auto& n : *saved) {
            if (isAhead(n)) {
                pendingNotifications.push_back(std::make_shared<PendingNotification>(n));
            }
        }
    }
}

// The steps build on each other: drop what is due too soon, number the rest, hand them over, take
// the numbers off, then save. Saving comes last because it selects by Scheduled(), which the
// handover can change.
void MobileNotificationManager::OnBackgrounding() {
    platform->OnBackground();

    if (HasFlag(mode, OperatingMode::Queue)) {
        const LocalTime soonest = engine::platform::localNow() + MinimumNotificationTime;
        for (std::size_t i = pendingNotifications.size(); i-- > 0;) {
            const IGameNotification& n = *pendingNotifications[i]->Notification;
            const auto delivery = n.DeliveryTime();
            // With the clock at 12:00:00 the limit is 12:00:02: an unscheduled notification due at
            // 12:00:01 is dropped, one due at exactly 12:00:02 is kept. Those already scheduled
            // are left alone.
            if (!n.Scheduled() && delivery && *delivery < soonest) {
                pendingNotifications.erase(pendingNotifications.begin() +
                                           static_cast<std::ptrdiff_t>(i));
            }
        }

        // A single badge number anywhere in the list, even on a scheduled entry, turns automatic
        // numbering off for all of them.
        const bool anyBadge =
            std::any_of(pendingNotifications.begin(), pendingNotifications.end(),
                        [](const auto& p) { return p->Notification->BadgeNumber().has_value(); });
        const bool badged = !anyBadge && autoBadging;
        if (badged) {
            // Numbers must rise with delivery time. Entries without a time sort last, and equal
            // times keep their order.
            std::stable_sort(pendingNotifications.begin(), pendingNotifications.end(),
                             [](const auto& a, const auto& b) {
                                 const auto ta = a->Notification->DeliveryTime();
                                 const auto tb = b->Notification->DeliveryTime();
                                 if (ta && tb) {
                                     return *ta < *tb;
                                 }
                                 return ta.has_value() && !tb.has_value();
                             });
            // Unscheduled entries due at 10:00 and 12:00 get 1 and 2; untimed or already scheduled
            // ones use up no number.
            std::int32_t badge = 1;
            for (const auto& p : pendingNotifications) {
                if (p->Notification->DeliveryTime() && !p->Notification->Scheduled()) {
                    p->Notification->SetBadgeNumber(badge++);
                }
            }
        }

        for (std::size_t i = pendingNotifications.size(); i-- > 0;) {
            const auto& n = pendingNotifications[i]->Notification;
            // Entries the device already has are skipped, so they are not sent twice.
            if (!n->Scheduled()) {
                platform->ScheduleNotification(n);
            }
        }

        if (badged) {
            // The device has the numbers; they are not saved.
            for (const auto& p : pendingNotifications) {
                // A number left behind would make anyBadge true at a later backgrounding and stop
                // automatic numbering. No number set by the game is lost, since this runs only
                // when none was there.
                if (p->Notification->DeliveryTime()) {
                    p->Notification->SetBadgeNumber(std::nullopt);
                }
            }
        }
    }

    std::vector<std::shared_ptr<PendingNotification>> toSave;
    // When the device is cleared on return, only entries marked Reschedule are worth saving, and
    // none at all without RescheduleAfterClearing. The empty list is still passed to Serialize, in
    // place of an earlier one.
    if (HasFlag(mode, OperatingMode::ClearOnForegrounding)) {
        if (HasFlag(mode, OperatingMode::RescheduleAfterClearing)) {
            for (const auto& p : pendingNotifications) {
                if (p->Reschedule && p->Notification->Scheduled() &&
                    p->Notification->DeliveryTime()) {
                    toSave.push_back(p);
                }
            }
        }
    } else {
        for (const auto& p : pendingNotifications) {
            if (p->Notification->Scheduled()) {
                toSave.push_back(p);
            }
        }
    }
    if (serializer) {
        serializer->Serialize(toSave);
    }
}

// Handles an arrival while the app runs: logs it, cancels it on the platform when it has an id,
// and drops the matching pending entry.
void MobileNotificationManager::OnNotificationReceived(
    const std::shared_ptr<IGameNotification>& notification) {
    if (!inForeground) {
        return;
    }
    const auto id = notification->Id();
    engine::log("Notification received : " + (id ? std::to_string(*id) : std::string()) + "\n" +
                "\n Notification received: " + "\n .Title: " + notification->Title().value_or("") +
                "\n .Body: " + notification->Body().value_or("") +
                "\n .Channel: " + notification->Group().value_or(""));

    const auto it = std::find_if(pendingNotifications.begin(), pendingNotifications.end(),
                                 [&id](const auto& p) { return p->Notification->Id() == id; });
    if (id && platform) {
        platform->CancelNotification(*id);
    }
    if (it != pendingNotifications.end()) {
        pendingNotifications.erase(it);
    }
}

// The handler goes before Dispose, while the event it is registered with is still in use.
void MobileNotificationManager::onDestroyed() {
    if (platform) {
        if (receivedHandler) {
            platform->NotificationReceived().remove(*receivedHandler);
            receivedHandler.reset();
        }
        platform->Dispose();
    }
    // Event raises a copy of its handlers, so a raise already under way may still call in after
    // the removal; the cleared flag makes OnNotificationReceived return at once.
    inForeground = false;
}

}  // namespace BrumelGameEngine::MobileNotifications

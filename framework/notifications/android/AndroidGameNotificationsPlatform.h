#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/LocalNotifications.h"
#include "framework/notifications/GameNotificationChannel.h"
#include "framework/notifications/IGameNotificationsPlatform.h"
#include "framework/notifications/android/AndroidGameNotification.h"

namespace BrumelGameEngine::MobileNotifications::Android {

// The notification manager's platform over the device's notification package. It listens to
// the package from construction until Dispose (or destruction) and raises NotificationReceived
// with a new AndroidGameNotification for each notification that arrives while the app runs.
// The package must outlive the platform (the installed one lives for the whole run).
class AndroidGameNotificationsPlatform
    : public IGameNotificationsPlatformOf<AndroidGameNotification>,
      public IDisposable {
public:
    explicit AndroidGameNotificationsPlatform(engine::platform::LocalNotificationPackage& package =
                                                  engine::platform::localNotifications());
    ~AndroidGameNotificationsPlatform() override;
    AndroidGameNotificationsPlatform(const AndroidGameNotificationsPlatform&) = delete;
    AndroidGameNotificationsPlatform& operator=(const AndroidGameNotificationsPlatform&) = delete;

    // The channel of new notifications (the manager sets it to its first channel).
    const std::string& DefaultChannelId() const { return defaultChannelId; }
    void SetDefaultChannelId(std::string id) { defaultChannelId = std::move(id); }

    NotificationEvent& NotificationReceived() override { return notificationReceived; }

    std::shared_ptr<IGameNotification> CreateNotification() override;
    std::shared_ptr<AndroidGameNotification> CreateTypedNotification() override;

    // With an id the notification goes to the package under that id; without, it takes the id
    // the package gives. Either way it is then marked scheduled. A null notification throws
    // std::invalid_argument naming "gameNotification"; another platform's notification throws
    // std::logic_error.
    void ScheduleNotification(const std::shared_ptr<IGameNotification>& gameNotification) override;
    void ScheduleNotification(
        const std::shared_ptr<AndroidGameNotification>& gameNotification) override;

    void CancelNotification(std::int32_t notificationId) override;
    void DismissNotification(std::int32_t notificationId) override;
    void CancelAllScheduledNotifications() override;
    void DismissAllDisplayedNotifications() override;
    void OnForeground() override {}
    void OnBackground() override {}

    // Stops listening to the package. Safe to call twice.
    void Dispose() override;

    // The package operations the manager's start-up uses.
    void RegisterChannel(const GameNotificationChannel& channel);
    // The id of the notification the player opened the app with, if any.
    std::optional<std::int32_t> OpeningNotificationId() const;
    // Removes the notification whether it is still scheduled or already displayed.
    void CancelScheduledOrDisplayed(std::int32_t notificationId);

private:
    void OnPackageNotification(const engine::platform::DeliveredNotification& delivered);

    engine::platform::LocalNotificationPackage& package;
    std::optional<engine::platform::LocalNotificationPackage::HandlerId> packageHandler;
    NotificationEvent notificationReceived;
    std::string defaultChannelId;
};

}  // namespace BrumelGameEngine::MobileNotifications::Android

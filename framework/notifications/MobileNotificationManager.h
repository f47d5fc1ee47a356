#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "framework/core/Singleton.h"
#include "framework/notifications/GameNotificationChannel.h"
#include "framework/notifications/IGameNotification.h"
#include "framework/notifications/IGameNotificationsPlatform.h"
#include "framework/notifications/IPendingNotificationsSerializer.h"
#include "framework/notifications/OperatingMode.h"
#include "framework/notifications/PendingNotification.h"

namespace BrumelGameEngine::MobileNotifications {

namespace Android {
class AndroidGameNotificationsPlatform;
}

// The framework's local notifications: a list of pending notifications handed to the device at
// once or, in the queueing mode, when the app goes to the background. The scheduled ones are
// saved to "notifications.bin" when the app loses focus and restored when it comes back.
//
// Every operation but Initialize throws std::logic_error "Must call Initialize() first." before
// Initialize. Times are the player's local calendar, from engine::platform::wallClock().
class MobileNotificationManager : public Utility::Singleton<MobileNotificationManager> {
    ENGINE_TYPE("BrumelGameEngine::MobileNotifications::MobileNotificationManager",
                Utility::Singleton<MobileNotificationManager>)
public:
    static constexpr std::string_view DefaultFilename = "notifications.bin";
    // Unscheduled notifications due sooner than this when the app goes to the background are
    // dropped.
    static constexpr std::chrono::seconds MinimumNotificationTime{2};

    // Editor settings.
    OperatingMode mode = OperatingMode::NoQueue;
    // Number queued notifications as badges when none carries a badge number.
    bool autoBadging = true;

    MobileNotificationManager();
    ~MobileNotificationManager() override;

    static void describe(engine::TypeInfo<MobileNotificationManager>& t);

    // The platform adapter, made by Initialize (nullptr before).
    IGameNotificationsPlatform* notificationPlatform() const;
    OperatingMode Mode() const { return mode; }
    bool AutoBadging() const { return autoBadging; }
    void SetAutoBadging(bool value) { autoBadging = value; }
    bool Initialized() const { return initialized; }
    // In insertion order.
    const std::vector<std::shared_ptr<PendingNotification>>& PendingNotifications() const {
        return pendingNotifications;
    }
    IPendingNotificationsSerializer* Serializer() const { return serializer.get(); }
    // Set before Initialize to keep the notifications elsewhere.
    void SetSerializer(std::shared_ptr<IPendingNotificationsSerializer> value) {
        serializer = std::move(value);
    }

    // Makes the platform, registers the channels (the first is the default channel), cancels
    // the notification that opened the app and restores the saved notifications. A second call
    // throws std::logic_error "NotificationsManager already initialized.".
    void Initialize(std::span<const GameNotificationChannel> channels);

    std::shared_ptr<IGameNotification> CreateNotification();
    // Hands the notification to the platform, or holds it back in the queueing mode; returns
    // its pending entry, or nullptr for a null notification. A held-back notification without
    // an id gets one derived from the current time, or the next id after it that no pending
    // entry has.
    std::shared_ptr<PendingNotification> ScheduleNotification(
        const std::shared_ptr<IGameNotification>& notification);
    // Cancels the scheduled notification and forgets the first pending entry with that id.
    void CancelNotification(std::int32_t notificationId);
    void CancelAllNotifications();
    // Displayed notifications only; the pending list is untouched.
    void DismissNotification(std::int32_t notificationId);
    void DismissAllNotifications();

    void onCreate() override;
    void onFrame() override;
    void onFocusChanged(bool focused) override;
    void onDestroyed() override;

private:
    void RequireInitialized() const;
    void OnForegrounding();
    void OnBackgrounding();
    void OnNotificationReceived(const std::shared_ptr<IGameNotification>& notification);

    std::shared_ptr<Android::AndroidGameNotificationsPlatform> platform;
    std::optional<IGameNotificationsPlatform::NotificationEvent::HandlerId> receivedHandler;
    std::shared_ptr<IPendingNotificationsSerializer> serializer;
    std::vector<std::shared_ptr<PendingNotification>> pendingNotifications;
    bool initialized = false;
    // Cleared only when the manager is destroyed; arrivals are handled while it is set.
    bool inForeground = true;
};

}  // namespace BrumelGameEngine::MobileNotifications

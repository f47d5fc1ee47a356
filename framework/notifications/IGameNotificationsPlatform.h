#pragma once

#include <cstdint>
#include <memory>

#include "framework/notifications/Event.h"
#include "framework/notifications/IGameNotification.h"

namespace BrumelGameEngine::MobileNotifications {

// The device's notification service, as the notification manager uses it.
class IGameNotificationsPlatform {
public:
    using NotificationEvent = Event<const std::shared_ptr<IGameNotification>&>;

    virtual ~IGameNotificationsPlatform() = default;

    // Raised on the main thread for a notification that arrives while the app runs.
    virtual NotificationEvent& NotificationReceived() = 0;
    // A new notification with the platform's defaults.
    virtual std::shared_ptr<IGameNotification> CreateNotification() = 0;
    virtual void ScheduleNotification(
        const std::shared_ptr<IGameNotification>& gameNotification) = 0;
    // Removes a scheduled notification.
    virtual void CancelNotification(std::int32_t notificationId) = 0;
    // Removes a displayed notification.
    virtual void DismissNotification(std::int32_t notificationId) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void DismissAllDisplayedNotifications() = 0;
    virtual void OnForeground() = 0;
    virtual void OnBackground() = 0;
};

// The typed variant of a platform whose notifications are of type T. The typed creation has its
// own name because C++ cannot overload on the return type alone.
template <typename T>
class IGameNotificationsPlatformOf : public IGameNotificationsPlatform {
public:
    using IGameNotificationsPlatform::ScheduleNotification;

    virtual std::shared_ptr<T> CreateTypedNotification() = 0;
    virtual void ScheduleNotification(const std::shared_ptr<T>& notification) = 0;
};

// A platform that holds resources to give back before it goes (the manager disposes it when
// destroyed).
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace BrumelGameEngine::MobileNotifications

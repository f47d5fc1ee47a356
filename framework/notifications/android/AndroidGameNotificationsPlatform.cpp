/*
 * Connects the notification manager to the device's package in both directions. Outgoing, a
 * notification is created with the default channel, filled by the caller, then scheduled, which
 * sends its record and marks it. Incoming, the package calls the handler registered in the
 * constructor, which wraps the delivery and raises NotificationReceived. Cancelling, dismissing
 * and channel registration pass straight through.
 */
#include "framework/notifications/android/AndroidGameNotificationsPlatform.h"

#include <stdexcept>

#include "framework/notifications/android/AndroidNotificationChannel.h"

namespace BrumelGameEngine::MobileNotifications::Android {

AndroidGameNotificationsPlatform::AndroidGameNotificationsPlatform(
    engine::platform::LocalNotificationPackage& package)
    : package(package) {
    // The handler captures this, so it must be removed before the object goes away; the destructor
    // sees to that.
    packageHandler = package.addReceivedHandler(
        [this](const engine::platform::DeliveredNotification& d) { OnPackageNotification(d); });
}

AndroidGameNotificationsPlatform::~AndroidGameNotificationsPlatform() {
    Dispose();
}

void AndroidGameNotificationsPlatform::Dispose() {
    // The reset makes a second call do nothing, which matters because the destructor calls this
    // again after an explicit Dispose.
    if (packageHandler) {
        package.removeReceivedHandler(*packageHandler);
        packageHandler.reset();
    }
}

std::shared_ptr<IGameNotification> AndroidGameNotificationsPlatform::CreateNotification() {
    return CreateTypedNotification();
}

std::shared_ptr<AndroidGameNotification>
AndroidGameNotificationsPlatform::CreateTypedNotification() {
    auto notification = std::make_shared<AndroidGameNotification>();
    notification->SetDeliveredChannel(defaultChannelId);
    return notification;
}

void AndroidGameNotificationsPlatform::ScheduleNotification(
    const std::shared_ptr<IGameNotification>& gameNotification) {
    if (!gameNotification) {
        throw std::invalid_argument("gameNotification must not be null");
    }
    // The package needs the record inside AndroidGameNotification, which notifications of other
    // platforms lack.
    auto android = std::dynamic_pointer_cast<AndroidGameNotification>(gameNotification);
    if (!android) {
        throw std::logic_error(
            "Notification provided to ScheduleNotification isn't an AndroidGameNotification.");
    }
    // The pointer's type now selects the other overload; passing gameNotification here would call
    // this one again without end.
    ScheduleNotification(android);
}

void AndroidGameNotificationsPlatform::ScheduleNotification(
    const std::shared_ptr<AndroidGameNotification>& gameNotification) {
    if (!gameNotification) {
        throw std::invalid_argument("gameNotification must not be null");
    }
    AndroidGameNotification& n = *gameNotification;
    // The id received from the package is stored, so scheduling the same notification again takes
    // the explicit branch and reuses that id.
    if (const auto id = n.Id()) {
        package.sendNotificationWithExplicitId(n.InternalNotification(), n.DeliveredChannel(), *id);
    } else {
        n.SetId(package.sendNotification(n.InternalNotification(), n.DeliveredChannel()));
    }
    // Comes last, so a send that throws leaves the notification unmarked.
    n.OnScheduled();
}

void AndroidGameNotificationsPlatform::CancelNotification(std::int32_t notificationId) {
    package.cancelScheduledNotification(notificationId);
}

void AndroidGameNotificationsPlatform::DismissNotification(std::int32_t notificationId) {
    package.cancelDisplayedNotification(notificationId);
}

void AndroidGameNotificationsPlatform::CancelAllScheduledNotifications() {
    package.cancelAllScheduledNotifications();
}

void AndroidGameNotificationsPlatform::DismissAllDisplayedNotifications() {
    package.cancelAllDisplayedNotifications();
}

void AndroidGameNotificationsPlatform::RegisterChannel(const GameNotificationChannel& channel) {
    package.registerChannel(ToDeviceChannel(channel));
}

std::optional<std::int32_t> AndroidGameNotificationsPlatform::OpeningNotificationId() const {
    if (const auto opening = package.openingNotification()) {
        return opening->id;
    }
    return std::nullopt;
}

void AndroidGameNotificationsPlatform::CancelScheduledOrDisplayed(std::int32_t notificationId) {
    package.cancelNotification(notificationId);
}

void AndroidGameNotificationsPlatform::OnPackageNotification(
    const engine::platform::DeliveredNotification& delivered) {
    // With no listener the delivery is dropped, not kept for handlers added later.
    if (!notificationReceived.hasHandlers()) {
        return;
    }
    // The wrapper holds its own copy of the record, so a handler may keep it after this call. Its
    // Scheduled reads false, as OnScheduled is not called here.
    const std::shared_ptr<IGameNotification> notification =
        std::make_shared<AndroidGameNotification>(delivered.notification, delivered.id,
                                                  delivered.channel);
    notificationReceived.raise(notification);
}

}  // namespace BrumelGameEngine::MobileNotifications::Android

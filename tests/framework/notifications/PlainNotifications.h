#pragma once

#include "framework/notifications/PlainNotification.h"

namespace BrumelGameEngine::MobileNotifications::tests {

using MobileNotifications::PlainNotification;

// Plain notifications with a recognisable default group.
class PlainNotificationsPlatform : public MobileNotifications::PlainNotificationsPlatform {
public:
    PlainNotificationsPlatform() { defaultGroup = "plain_default"; }
};

}  // namespace BrumelGameEngine::MobileNotifications::tests

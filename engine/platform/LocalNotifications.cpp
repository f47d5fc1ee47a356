/*
 * Hands out the installed notification package, or else a desktop one created on first use; an
 * installed package is only pointed to, never owned.
 */
#include "engine/platform/LocalNotifications.h"

#include "engine/platform/DesktopLocalNotifications.h"

namespace engine::platform {

namespace {

LocalNotificationPackage* g_installed = nullptr;

}  // namespace

LocalNotificationPackage& localNotifications() {
    if (g_installed != nullptr) {
        return *g_installed;
    }
    static DesktopLocalNotifications desktop;
    return desktop;
}

void setLocalNotifications(LocalNotificationPackage* package) {
    g_installed = package;
}

}  // namespace engine::platform

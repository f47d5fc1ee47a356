#pragma once

#include <chrono>
#include <string>

#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/WallClock.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine::MobileNotifications::tests {

// The clock and the notification package, installed before the world exists and gone only
// after it, as on a device where the package outlives the game.
struct InstalledNotificationPlatform {
    static constexpr engine::platform::UtcTime kStart{
        std::chrono::sys_days{std::chrono::year{2025} / 6 / 1} + std::chrono::hours{10}};

    InstalledNotificationPlatform() { engine::platform::setLocalNotifications(&package); }
    ~InstalledNotificationPlatform() { engine::platform::setLocalNotifications(nullptr); }

    engine::platform::ManualWallClock clock{kStart, std::chrono::hours{2}};
    engine::platform::ScopedWallClock installedClock{clock};
    // Follows the persistent data folder, which is the test's own.
    engine::platform::DesktopLocalNotifications package;
};

// A headless world whose wall clock stands still until moved (2025-06-01 10:00 UTC, local time
// two hours ahead) and whose notification package keeps its schedule in the test's data folder.
class NotificationTest : protected InstalledNotificationPlatform, public engine::tests::EngineTest {
protected:
    engine::platform::LocalTime localIn(engine::platform::Ticks delay) const {
        return engine::platform::localNow() + delay;
    }
};

}  // namespace BrumelGameEngine::MobileNotifications::tests

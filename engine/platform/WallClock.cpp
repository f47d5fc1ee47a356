#include "engine/platform/WallClock.h"

#include <ctime>

namespace engine::platform {

namespace {

SystemWallClock& systemClock() {
    static SystemWallClock clock;
    return clock;
}

WallClock* g_installed = nullptr;

}  // namespace

UtcTime SystemWallClock::now() const {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

Ticks SystemWallClock::utcOffsetAt(UtcTime instant) const {
    const std::time_t seconds = static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count());
    std::tm parts{};
    if (::localtime_r(&seconds, &parts) == nullptr) {
        return Ticks{0};  // outside what the C library can convert: treat as UTC
    }
    return std::chrono::seconds(parts.tm_gmtoff);
}

WallClock& wallClock() {
    return g_installed != nullptr ? *g_installed : systemClock();
}

void setWallClock(WallClock* clock) {
    g_installed = clock;
}

ScopedWallClock::ScopedWallClock(WallClock& clock) : previous_(g_installed) {
    g_installed = &clock;
}

ScopedWallClock::~ScopedWallClock() {
    g_installed = previous_;
}

LocalTime toLocal(UtcTime instant) {
    return LocalTime{instant.time_since_epoch() + wallClock().utcOffsetAt(instant)};
}

UtcTime toUtc(LocalTime local) {
    const WallClock& clock = wallClock();
    const UtcTime guess{local.time_since_epoch()};
    // The offset at the guess may differ from the one at the answer near a daylight-saving
    // change; a second step settles it.
    const UtcTime first = guess - clock.utcOffsetAt(guess);
    return guess - clock.utcOffsetAt(first);
}

LocalTime localNow() {
    return toLocal(wallClock().now());
}

}  // namespace engine::platform

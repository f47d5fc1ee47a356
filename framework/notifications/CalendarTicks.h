#pragma once

#include <cstdint>

#include "engine/platform/WallClock.h"

namespace BrumelGameEngine::MobileNotifications {

// Saved date-times count 100-nanosecond ticks from 0001-01-01 00:00 of the local calendar, up
// to the last tick of the year 9999.
inline constexpr std::int64_t kTicksBefore1970 = 621'355'968'000'000'000;
inline constexpr std::int64_t kMaxCalendarTicks = 3'155'378'975'999'999'999;

// 0001-01-01 00:00, the date-time that a notification has before one is set.
inline constexpr engine::platform::LocalTime kZeroDateTime{
    engine::platform::Ticks{-kTicksBefore1970}};

constexpr bool IsCalendarTicks(std::int64_t ticks) {
    return ticks >= 0 && ticks <= kMaxCalendarTicks;
}
// Only for ticks that pass IsCalendarTicks.
constexpr engine::platform::LocalTime FromCalendarTicks(std::int64_t ticks) {
    return engine::platform::LocalTime{engine::platform::Ticks{ticks - kTicksBefore1970}};
}
// Outside the calendar's years, gives a value that fails IsCalendarTicks.
constexpr std::int64_t ToCalendarTicks(engine::platform::LocalTime time) {
    const std::int64_t since1970 = time.time_since_epoch().count();
    if (since1970 < -kTicksBefore1970) {
        return -1;
    }
    if (since1970 > kMaxCalendarTicks - kTicksBefore1970) {
        return kMaxCalendarTicks + 1;
    }
    return since1970 + kTicksBefore1970;
}

}  // namespace BrumelGameEngine::MobileNotifications

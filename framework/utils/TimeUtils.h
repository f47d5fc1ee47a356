#pragma once

#include <cstdint>

#include "engine/platform/WallClock.h"

namespace BrumelGameEngine::Utils {

// Conversions between date-times and millisecond counts since 1970. "Now" is the installed
// wall clock (engine::platform::wallClock()).
class TimeUtils {
public:
    // 1970-01-01 00:00:00 UTC.
    static constexpr engine::platform::UtcTime unixStartDateTime{};
    // 1970-01-01 00:00:00 on the local calendar.
    static constexpr engine::platform::LocalTime unixLocalStartDateTime{};

    // The UTC epoch plus that many milliseconds. Throws std::out_of_range for a result outside
    // the years 1 to 9999.
    static engine::platform::UtcTime FromUnixTime(std::int64_t unixTime);
    // Milliseconds from the UTC epoch to the date-time.
    static double ToUnixTime(engine::platform::UtcTime datetime);
    // Milliseconds from the local epoch to the local time now, truncated toward zero.
    static std::int64_t sysGetTime();
    // Milliseconds from the local epoch to today's local midnight.
    static std::int64_t sysGetDayTime();
};

}  // namespace BrumelGameEngine::Utils

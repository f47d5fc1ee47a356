/*
 * Converts between date-times and milliseconds by adding to or subtracting from a 1970 epoch. The
 * Unix conversions use the UTC epoch, while the sysGet calls pair local time with the local epoch,
 * so the two kinds of count differ by the zone offset.
 */
#include "framework/utils/TimeUtils.h"

#include <chrono>
#include <stdexcept>
#include <string>

namespace BrumelGameEngine::Utils {

namespace {

using namespace std::chrono;

// 0001-01-01 and 9999-12-31 23:59:59.999 in milliseconds from 1970, the range of date-times.
constexpr std::int64_t kFirstUnixMilliseconds = -62'135'596'800'000;
constexpr std::int64_t kLastUnixMilliseconds = 253'402'300'799'999;

}  // namespace

engine::platform::UtcTime TimeUtils::FromUnixTime(std::int64_t unixTime) {
    // Checked before the addition, so an extreme count throws instead of overflowing the
    // date-time.
    if (unixTime < kFirstUnixMilliseconds || unixTime > kLastUnixMilliseconds) {
        throw std::out_of_range("FromUnixTime: " + std::to_string(unixTime) +
                                " ms is outside the years 1 to 9999");
    }
    return unixStartDateTime + milliseconds(unixTime);
}

double TimeUtils::ToUnixTime(engine::platform::UtcTime datetime) {
    return duration<double, std::milli>(datetime - unixStartDateTime).count();
}

std::int64_t TimeUtils::sysGetTime() {
    return duration_cast<milliseconds>(engine::platform::localNow() - unixLocalStartDateTime)
        .count();
}

std::int64_t TimeUtils::sysGetDayTime() {
    // floor picks the earlier midnight even before 1970, where a truncating cast would pick the
    // later one.
    const auto midnight = floor<days>(engine::platform::localNow());
    return duration_cast<milliseconds>(midnight - unixLocalStartDateTime).count();
}

}  // namespace BrumelGameEngine::Utils

/*
 * Derives a non-negative id from a local time: the time becomes digits, the digits a hash, and the
 * hash loses its sign. The result depends on the time alone, so equal times give equal ids and the
 * caller settles clashes, for example with FirstFreeId.
 */
#include "framework/notifications/QueuedNotificationId.h"

#include <chrono>
#include <cstdio>
#include <limits>

namespace BrumelGameEngine::MobileNotifications {

std::string FormatQueueTime(engine::platform::LocalTime time) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so the clock part below is never negative, even before the
    // epoch.
    const auto day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss<engine::platform::Ticks> clock{time - day};
    const int year = static_cast<int>(date.year()) % 100;
    // Cuts off anything below a microsecond: 0.1234567 s gives 123456.
    const auto micros = duration_cast<microseconds>(clock.subseconds()).count();
    char text[32];
    std::snprintf(text, sizeof text, "%02d%02u%02u%02d%02d%02d%06lld", year < 0 ? -year : year,
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<long long>(micros));
    return text;
}

std::int32_t HashQueueTimeText(std::string_view text) {
    // Unsigned, because the multiplication is meant to wrap; signed overflow would be undefined.
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

std::int32_t NonNegativeId(std::int32_t hash) {
    // Negating -2147483648 would overflow, so it becomes 2147483647.
    if (hash == std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return hash < 0 ? -hash : hash;
}

std::int32_t QueuedNotificationId(engine::platform::LocalTime time) {
    return NonNegativeId(HashQueueTimeText(FormatQueueTime(time)));
}

}  // namespace BrumelGameEngine::MobileNotifications

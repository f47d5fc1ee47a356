#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/platform/WallClock.h"

// Ids for notifications that the queueing mode holds back before the device gives them one:
// derived from the local time they were queued at.
namespace BrumelGameEngine::MobileNotifications {

// The time as "yyMMddHHmmssffffff" (two-digit year, then month, day, hours, minutes, seconds
// and millionths of a second).
std::string FormatQueueTime(engine::platform::LocalTime time);
// 32-bit FNV-1a of the text: the same text always gives the same value.
std::int32_t HashQueueTimeText(std::string_view text);
// The absolute value; the most negative hash, which has none, gives the largest id.
std::int32_t NonNegativeId(std::int32_t hash);
// All three together.
std::int32_t QueuedNotificationId(engine::platform::LocalTime time);

// `id` when `inUse(id)` is false, else the first id after it that is free, wrapping from the
// largest id to 0. Notifications queued in the same moment derive the same id, and the device
// keeps one notification per id. `inUse` must leave some id free.
template <class InUse>
std::int32_t FirstFreeId(std::int32_t id, InUse&& inUse) {
    while (inUse(id)) {
        id = id == std::numeric_limits<std::int32_t>::max() ? 0 : id + 1;
    }
    return id;
}

}  // namespace BrumelGameEngine::MobileNotifications

#pragma once

#include <cstdint>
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

}  // namespace BrumelGameEngine::MobileNotifications

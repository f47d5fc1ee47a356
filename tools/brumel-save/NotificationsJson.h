#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tools/brumel-save/Json.h"

// "notifications.bin" as JSON:
//   {"notifications": [{"id": <int or null>, "title": ..., "body": ..., "subtitle": ...,
//                       "group": <channel>, "badge": <int or null>,
//                       "delivery_time": "2025-03-14T09:30:00"}, ...],
//    "trailing_bytes": <bytes after the last record>}
// The file writes an absent text as empty, so texts read back as strings, never null.
namespace BrumelTools::Save {

// Throws MobileNotifications::NotificationsFileError, with the offset, as the game's reader
// does.
Json showNotificationsFile(std::span<const std::uint8_t> bytes);

// The file for an object of the shape above (trailing_bytes, if given, is not written). An id
// or badge that is missing or null is absent; a missing text is empty; delivery_time is
// required. Throws JsonInputError naming what was wrong.
std::vector<std::uint8_t> writeNotificationsFile(const Json& input);

}  // namespace BrumelTools::Save

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WallClock.h"

// A notification's delivery time as text: "2025-03-14T09:30:00", then ".1234567" when there is
// a fraction of a second. It is a reading of the player's calendar and clock, with no time
// zone, exact to the 100 ns tick that the file stores.
namespace BrumelTools::Save {

// For a time of the years 1 to 9999.
std::string formatDeliveryTime(engine::platform::LocalTime time);

// nullopt unless `text` has the form above (1 to 7 fraction digits) with a real date of the
// years 1 to 9999.
std::optional<engine::platform::LocalTime> parseDeliveryTime(std::string_view text);

}  // namespace BrumelTools::Save

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Screen.h"

namespace engine {

// The desktop's stand-in for a phone's safe area: "--safe-area LEFT,BOTTOM,RIGHT,TOP", insets in
// pixels from the window's edges (for instance "0,34,0,44" for a phone with a notch at the top
// and a home bar at the bottom). Returns the insets, or nothing with `error` saying what is
// wrong with the text.
std::optional<Screen::Insets> parseSafeAreaInsets(std::string_view text, std::string& error);

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/Keys.h"

namespace engine::platform {

// The game key for an SDL key code (SDL_Keycode: the key's label in the user's layout, so
// the key marked "P" is Key::P on any layout). Keys the game does not know give nothing;
// the keypad's Enter reads as Return.
std::optional<input::Key> keyFromSdl(std::int32_t sdlKeycode);

}  // namespace engine::platform

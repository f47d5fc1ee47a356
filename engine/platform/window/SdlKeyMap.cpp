/*
 * Translates SDL key codes by trying three contiguous runs (letters, digits, function keys) and
 * then a switch for the keys that stand alone.
 */
#include "engine/platform/window/SdlKeyMap.h"

#include <SDL2/SDL_keycode.h>

namespace engine::platform {

namespace {

using input::Key;

// Offsets a key within a run of keys that are contiguous in both enums.
std::optional<Key> inRun(std::int32_t code, std::int32_t first, std::int32_t last, Key base) {
    // Both ends belong to the run. SDLK_c is 2 above SDLK_a, so it gives the key 2 places after
    // Key::A; without the check, a foreign code would be cast to a meaningless key.
    if (code < first || code > last)
        return std::nullopt;
    return static_cast<Key>(static_cast<int>(base) + (code - first));
}

}  // namespace

std::optional<input::Key> keyFromSdl(std::int32_t code) {
    // The runs rely on Key listing A to Z, the digits and F1 to F12 without gaps and in this
    // order.
    if (auto key = inRun(code, SDLK_a, SDLK_z, Key::A))
        return key;
    if (auto key = inRun(code, SDLK_0, SDLK_9, Key::Digit0))
        return key;
    if (auto key = inRun(code, SDLK_F1, SDLK_F12, Key::F1))
        return key;
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        // Keypad digits end here, since SDL gives them codes outside the SDLK_0 to SDLK_9 run.
        default:
            return std::nullopt;
    }
}

}  // namespace engine::platform

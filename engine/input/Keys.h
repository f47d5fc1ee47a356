#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::input {

// Keyboard keys the game can read. Values are dense from 0 so they index a bitset.
// clang-format off
enum class Key : std::uint8_t {
    Escape, Return, Space, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M,
    N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
    RightAlt,  // keep last: kKeyCount is derived from it
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::RightAlt) + 1;

// The keys held in one frame, one bit per key.
using KeySet = std::bitset<kKeyCount>;

constexpr std::size_t keyIndex(Key key) {
    return static_cast<std::size_t>(key);
}

// The name a script or a settings file uses for the key: the enumerator's own spelling
// ("Escape", "P", "LeftArrow", "Digit0", "F1"). Empty for a value outside the enum.
std::string_view keyName(Key key);

// Inverse of keyName; exact, case-sensitive match. Empty for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine::input

#include "engine/input/Keys.h"

#include <array>

namespace engine::input {

namespace {

// Same order as the enum.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "Escape", "Return", "Space", "Backspace", "Tab", "Delete",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
    "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};
// clang-format on

// A few anchors so a key added to the enum without its name fails here, not at run time.
static_assert(kKeyNames[keyIndex(Key::DownArrow)] == "DownArrow");
static_assert(kKeyNames[keyIndex(Key::Z)] == "Z");
static_assert(kKeyNames[keyIndex(Key::Digit9)] == "Digit9");
static_assert(kKeyNames[keyIndex(Key::F12)] == "F12");
static_assert(kKeyNames[keyIndex(Key::RightAlt)] == "RightAlt");

}  // namespace

std::string_view keyName(Key key) {
    const std::size_t index = keyIndex(key);
    return index < kKeyNames.size() ? kKeyNames[index] : std::string_view{};
}

std::optional<Key> keyFromName(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kKeyNames.size(); ++i) {
        if (kKeyNames[i] == name) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace engine::input

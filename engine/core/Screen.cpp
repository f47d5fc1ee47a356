/*
 * Keeps the screen's size, density and safe-area insets in one static record, which the setters
 * clamp or filter on the way in.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

Screen::State& Screen::state() {
    static State s;
    return s;
}

float Screen::aspect() {
    const State& s = state();
    return static_cast<float>(s.width) / static_cast<float>(std::max(s.height, 1));
}

void Screen::setSize(int width, int height) {
    state().width = std::max(width, 1);
    state().height = std::max(height, 1);
}

void Screen::setDpi(float dpi) {
    // A NaN fails this comparison too, so it also leaves the old value.
    if (dpi > 0.0f)
        state().dpi = dpi;
}

Screen::PixelRect Screen::safeArea() {
    const State& s = state();
    const Insets& in = s.safeInsets;
    // On 540 x 960, insets of left 20, bottom 30, right 10, top 50 give {20, 30, 510, 880}; a left
    // inset of 600 gives x 540 and width 0.
    const int x = std::min(in.left, s.width);
    const int y = std::min(in.bottom, s.height);
    return {x, y, std::max(s.width - x - in.right, 0), std::max(s.height - y - in.top, 0)};
}

void Screen::setSafeAreaInsets(Insets insets) {
    state().safeInsets = {std::max(insets.left, 0), std::max(insets.bottom, 0),
                          std::max(insets.right, 0), std::max(insets.top, 0)};
}

void Screen::reset() {
    state() = State{};
}

}  // namespace engine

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
    if (dpi > 0.0f)
        state().dpi = dpi;
}

void Screen::reset() {
    state() = State{};
}

}  // namespace engine

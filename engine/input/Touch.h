#pragma once

#include <glm/vec2.hpp>

namespace engine::input {

// Where a finger is in its life during one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as seen by gameplay code during one frame. Positions are screen pixels,
// origin at the bottom-left, y up.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    // Change of position since the previous frame; zero unless the phase is Moved or Canceled.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine::input

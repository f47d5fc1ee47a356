#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {
class Texture;
}

namespace engine::ui {

// What the UI asks the drawing back end to draw for one canvas: textured, coloured
// triangles in screen pixels (origin bottom-left, y up, as touches are), in back-to-front order. A
// batch with no texture is drawn with plain white. The lists are kept and refilled every frame, so
// steady frames do not allocate.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

struct UiBatch {
    const Texture* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // Scissor rectangle in screen pixels (x, y, width, height); width < 0 means none.
    glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    int sortingOrder = 0;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace engine::ui

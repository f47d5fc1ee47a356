#pragma once

#include <span>

#include <glm/vec2.hpp>

namespace engine::ui {
struct UiDrawList;
}

namespace engine::render::gl {

class GlQuadBatch;
class GlTextureCache;
struct QuadShader;

// Draws the UI's lists over the whole screen in the order given (lists are already in
// canvas order, each back to front): blended, no depth test, each batch with its texture and
// clip rectangle. Returns the number of batches drawn.
int drawUiLists(std::span<const ui::UiDrawList> lists, glm::ivec2 screenSize,
                const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures);

}  // namespace engine::render::gl

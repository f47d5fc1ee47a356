#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine::ui {
struct UiDrawList;
}

namespace engine::render::gl {

class GlQuadBatch;
class GlTextureCache;
struct QuadShader;

// Draws the UI's screen lists over the whole screen in the order given (lists are already in
// canvas order, each back to front): blended, no depth test, each batch with its texture and
// clip rectangle. World canvases' lists are left to drawWorldUiLists. Returns the number of
// batches drawn.
int drawUiLists(std::span<const ui::UiDrawList> lists, glm::ivec2 screenSize,
                const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures);

// What a camera needs to draw world canvases in its 3D pass.
struct WorldUiView {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};

// Draws the world canvases among `lists` whose layer the camera shows, into the camera's
// viewport as it is set: by sortingOrder, then farthest first, blended, tested against the
// depth the scene left and not writing it. `order` is scratch storage kept by the caller.
// Leaves the quad shader bound with another transform. Returns the number of batches drawn.
int drawWorldUiLists(std::span<const ui::UiDrawList> lists, const WorldUiView& view,
                     const QuadShader& shader, GlQuadBatch& batch, GlTextureCache& textures,
                     std::vector<std::pair<float, std::uint32_t>>& order);

}  // namespace engine::render::gl

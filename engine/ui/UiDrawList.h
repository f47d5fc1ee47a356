#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace engine::ui {

// What the UI asks the drawing back end to draw for one canvas: textured, coloured triangles in
// screen pixels (origin bottom-left, y up, as touches are), in back-to-front order. A batch with
// no texture is drawn with plain white. Texture coordinates follow Mesh.h: v grows upwards, so
// v = 1 is the top row of a texture's pixels. Colours are straight (not premultiplied) alpha
// and are multiplied with the texture's texels; draw with ordinary alpha blending.
//
// Where the lists come from: engine::ui::UiSystem::forCurrentWorld().drawLists() (UiSystem.h)
// lays the UI out and returns one list per enabled root canvas, in drawing order (camera
// canvases first, then overlays; each by ascending sortingOrder). Call it once per frame in the
// draw step; the lists and the textures they point at stay valid until the next call. The UI
// keeps and refills the lists, so steady frames do not allocate. A texture's pixels may change
// between frames (glyph atlases grow): re-upload when its `revision` changes.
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
    // The camera a camera canvas draws with (after that camera's scene); nullptr for an overlay,
    // which is drawn after every camera.
    const Camera* camera = nullptr;
    // A world canvas's list: positions are in the canvas's own plane (its local x and y, z = 0)
    // and canvasToWorld places them; cameras that show `layer` draw it in their 3D pass, tested
    // against the scene's depth. No batch of such a list has a clip.
    bool worldSpace = false;
    glm::mat4 canvasToWorld{1.0f};
    int layer = 0;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
        camera = nullptr;
        worldSpace = false;
    }
};

}  // namespace engine::ui

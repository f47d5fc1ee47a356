#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/GlWorldGeometry.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class ParticleEffect;
class TrailRenderer;
}  // namespace engine

namespace engine::ui {
struct UiDrawList;
}

namespace engine::render::gl {

class GlPostTarget;

// The shaders did not build, or the context is not OpenGL 3.3 core or later.
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Counts of the last frame drawn, for tests, the overlay and benchmarks.
struct GlFrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int meshDraws = 0;
    int blendedQuads = 0;
    int glyphs = 0;
    int particles = 0;
    int strips = 0;
    int uiBatches = 0;
    bool postEffect = false;
};

// Draws the world with OpenGL 3.3 into the current context's default frame buffer, whose
// size is engine::Screen's (the window keeps that up to date). A frame system: registered
// with the world, its draw() runs at the frame's drawing step.
//
// One frame:
//   1. the whole screen is cleared to black (parts no camera covers stay black);
//   2. each enabled camera in depth order draws into its pixel rectangle: its clear (the
//      scene's sky, else its background colour; its background colour; or nothing), then
//      what its render queue holds on its culling mask: opaque meshes front to back, then
//      blended meshes, sprites and world texts back to front, then the world canvases
//      (depth-tested, farthest first), then particle effects, lines and trails (each
//      camera-facing, on the camera's culling mask);
//   3. the UI's draw lists, canvas by canvas, over the whole screen;
//   4. with a post-processing volume in force, its colour grade and vignette over all of it
//      (the frame is then drawn into an off-screen picture first).
// Meshes and textures are uploaded on first use and again when their revision changes.
// Steady frames allocate nothing: what is drawn comes from the enabled lists the components
// keep themselves.
class GlRenderer final : public FrameSystem {
public:
    // Needs a current OpenGL 3.3 core context, which must outlive the renderer. Throws
    // GlError when the shaders do not build.
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // After the UI has laid out, before scene loading advances.
    int frameOrder() const override { return kDrawing; }
    void draw() override;
    // One frame into a frame buffer of `size` pixels.
    void drawFrame(glm::ivec2 size);

    const GlFrameStats& lastFrame() const { return stats_; }
    GlMeshCache& meshes() { return meshes_; }
    GlTextureCache& textures() { return textures_; }

private:
    struct CameraView {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::mat4 viewProjection{1.0f};
        glm::vec3 position{0.0f};
        glm::vec3 right{1.0f, 0.0f, 0.0f};
        glm::vec3 up{0.0f, 1.0f, 0.0f};
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
    };
    // What a run of quads shares: one draw call each time it changes.
    struct QuadKey {
        unsigned texture = 0;
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        bool operator==(const QuadKey&) const = default;
    };

    void resetState(glm::ivec2 size);
    void drawCamera(const Camera& camera);
    void clearCamera(const Camera& camera, const CameraView& view);
    void drawSky(const Material& sky, const CameraView& view);
    void setMeshFrameUniforms(const CameraView& view);
    void drawMesh(const DrawItem& item);
    void drawSprite(const DrawItem& item);
    void drawText(const DrawItem& item);
    void drawEffects(const Camera& camera, const CameraView& view);
    void beginEffect(const Material* material);
    void beginQuads(QuadKey key);
    void flushQuads();
    void setBlended(bool blended);

    GlShaders shaders_;
    GlMeshCache meshes_;
    GlTextureCache textures_;
    GlQuadBatch quads_;
    std::unique_ptr<GlPostTarget> post_;
    unsigned emptyVertexArray_ = 0;  // full-screen passes make their vertices in the shader

    std::vector<Camera*> cameras_;
    std::vector<glm::vec3> stripPoints_;
    std::vector<StripStop> stops_;
    WorldTextBuilder texts_;
    std::span<const ui::UiDrawList> uiLists_;  // this frame's, laid out before the cameras
    std::vector<std::pair<float, std::uint32_t>> worldUiOrder_;
    RenderQueue queue_;
    QuadKey quadKey_{};
    bool quadShaderBound_ = false;
    glm::mat4 quadViewProjection_{1.0f};
    GlFrameStats stats_;
    long frames_ = 0;
};

}  // namespace engine::render::gl

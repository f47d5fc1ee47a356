#pragma once

#include <glm/vec2.hpp>

namespace engine::render {
class PostProcessVolume;
}

namespace engine::render::gl {

struct PostShader;

// The off-screen picture a frame is drawn into when a full-screen effect follows, and the
// pass that draws it graded onto the default frame buffer. The picture is made at the first
// use and remade when the screen size changes.
class GlPostTarget {
public:
    GlPostTarget() = default;
    ~GlPostTarget();
    GlPostTarget(const GlPostTarget&) = delete;
    GlPostTarget& operator=(const GlPostTarget&) = delete;

    // Binds the off-screen picture of `size` pixels for drawing. False (and the default frame
    // buffer stays bound) when the driver cannot make it: logged once, and that size is not
    // tried again.
    bool begin(glm::ivec2 size);
    // Draws the picture through the volume's grade into frame buffer 0. The caller binds an
    // empty vertex array; the triangle comes from the shader.
    void finish(const PostShader& shader, const PostProcessVolume& volume);

private:
    void release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depthStencil_ = 0;
    glm::ivec2 size_{0};
    glm::ivec2 refusedSize_{0};
};

}  // namespace engine::render::gl

/*
 * Copies frame buffer 0 into a byte vector and makes every pixel opaque; a size with a zero or
 * negative side gives an empty vector and no read.
 */
#include "engine/render/gl/GlReadback.h"

#include <epoxy/gl.h>

namespace engine::render::gl {

void readFramebuffer(glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
    rgba.assign(std::size_t(size.x > 0 ? size.x : 0) * std::size_t(size.y > 0 ? size.y : 0) * 4, 0);
    if (rgba.empty())
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
}

}  // namespace engine::render::gl

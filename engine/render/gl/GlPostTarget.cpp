/*
 * Redirects a frame into a texture and then draws that texture to the screen through a grading
 * shader. begin() makes the colour texture, depth-stencil buffer and framebuffer when the size
 * changes, and binds them; the frame is then drawn, and finish() samples the result into frame
 * buffer 0. finish() relies on the size and texture left by a begin() that returned true.
 * release() clears both names and size, which makes the next begin() build afresh.
 */
#include "engine/render/gl/GlPostTarget.h"

#include <cstdio>
#include <string>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/gl/GlShaders.h"

namespace engine::render::gl {

namespace {

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

}  // namespace

GlPostTarget::~GlPostTarget() {
    release();
}

void GlPostTarget::release() {
    if (framebuffer_ != 0)
        glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0)
        glDeleteTextures(1, &color_);
    if (depthStencil_ != 0)
        glDeleteRenderbuffers(1, &depthStencil_);
    framebuffer_ = color_ = depthStencil_ = 0;
    size_ = {0, 0};
}

// refusedSize_ starts at 0 x 0, so an empty size returns false before any GL object is made.
bool GlPostTarget::begin(glm::ivec2 size) {
    // A size the driver refused is not asked for again every frame (nor logged every frame).
    if (size == refusedSize_)
        return false;
    if (size != size_ || framebuffer_ == 0) {
        release();
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The picture is drawn back at its own size, one texel to one pixel, so no filtering is
        // needed. The minifying filter must be set in any case: its default expects mipmaps, and
        // the texture has only level 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depthStencil_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            logError("Cannot make the " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                     " off-screen picture for post-processing (frame buffer status 0x" +
                     hex(status) + "); drawing without the effect at this size");
            // The default frame buffer is bound again before the return, because the caller goes
            // on to draw the frame straight to the screen.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            release();
            refusedSize_ = size;
            return false;
        }
        size_ = size;
    }
    // Needed when the picture is reused, as the last finish() left frame buffer 0 bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void GlPostTarget::finish(const PostShader& shader, const PostProcessVolume& volume) {
    // From here on the picture is only read. Drawing to the framebuffer that holds the sampled
    // texture would be a feedback loop with undefined results.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size_.x, size_.y);
    // The pass must reach every pixel whatever state the frame left, so each test that could
    // reject part of the triangle is turned off, and so is blending. The renderer's resetState()
    // sets this state again at the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    shader.program.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glUniform1i(shader.source, 0);
    // Clamped to the range 0 to 1, so a weight of 1.5 acts as 1.
    glUniform1f(shader.weight, glm::clamp(volume.weight, 0.0f, 1.0f));
    glUniform1f(shader.exposure, volume.exposure);
    glUniform3f(shader.colorFilter, volume.colorFilter.r, volume.colorFilter.g,
                volume.colorFilter.b);
    glUniform1f(shader.contrast, volume.contrast);
    glUniform1f(shader.saturation, volume.saturation);
    glUniform1f(shader.vignetteIntensity, volume.vignetteIntensity);
    glUniform1f(shader.vignetteStart, volume.vignetteStart);
    glUniform3f(shader.vignetteColor, volume.vignetteColor.r, volume.vignetteColor.g,
                volume.vignetteColor.b);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace engine::render::gl

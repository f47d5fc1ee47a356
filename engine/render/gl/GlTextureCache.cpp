/*
 * Keeps one GL texture per engine texture and hands out its name, uploading pixels only when they
 * are new or their revision has changed. prepare() finds or adds the slot, refreshes what is out
 * of date and falls back to a shared white texel when there is nothing valid to draw.
 * collectUnused() and the destructor give the GL objects back through release().
 */
#include "engine/render/gl/GlTextureCache.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::render::gl {

namespace {

// Acts on the texture currently bound. The smooth minifying filter reads mipmaps, so the levels
// must exist before drawing or the texture is incomplete.
void applySampling(bool repeat, bool smooth) {
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, which this single-level texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    slots_.releaseAll(release);
    glDeleteTextures(1, &white_);
}

// May bind a texture on the active unit as a side effect, so callers should bind the returned name
// themselves afterwards.
unsigned GlTextureCache::prepare(const Texture* texture,
                                 const std::shared_ptr<const Texture>& life) {
    if (texture == nullptr)
        return white_;
    // The handle is bookkeeping of this back end, not part of the image.
    auto& handle = const_cast<Texture*>(texture)->gpuHandle;
    // The slot pointer is good only until another slot is added, which can move the table's
    // storage.
    auto* slot = slots_.find(*texture, handle);
    const bool fresh = slot == nullptr;
    if (fresh)
        slot = &slots_.add(*texture, handle);
    Uploaded& uploaded = slot->gpu;
    // A fresh slot starts at revision 0, which the texture's own revision may equal, so freshness
    // is tested separately.
    if (fresh || slot->revision != texture->revision) {
        upload(*texture, uploaded);
        // Recorded even when the upload was refused, so a broken texture is not retried and logged
        // again until its revision changes.
        slot->revision = texture->revision;
    } else if (uploaded.name != 0 &&
               (uploaded.repeat != texture->repeat || uploaded.smooth != texture->smooth)) {
        glBindTexture(GL_TEXTURE_2D, uploaded.name);
        // A texture uploaded without smoothing has only level 0, so its mipmaps are made when
        // smoothing is turned on.
        if (texture->smooth && !uploaded.smooth)
            glGenerateMipmap(GL_TEXTURE_2D);
        applySampling(texture->repeat, texture->smooth);
        uploaded.repeat = texture->repeat;
        uploaded.smooth = texture->smooth;
    }
    slots_.track(*slot, life);
    return uploaded.name != 0 ? uploaded.name : white_;
}

void GlTextureCache::upload(const Texture& texture, Uploaded& uploaded) {
    uploaded.repeat = texture.repeat;
    uploaded.smooth = texture.smooth;
    // Negative sizes count as 0 before the unsigned conversion; a 2 x 3 image needs 24 bytes.
    const std::size_t expected = std::size_t(texture.width > 0 ? texture.width : 0) *
                                 std::size_t(texture.height > 0 ? texture.height : 0) * 4;
    if (expected == 0 || texture.pixels.size() != expected) {
        logError("Texture " + texture.assetName() + " is " + std::to_string(texture.width) + " x " +
                 std::to_string(texture.height) + " but holds " +
                 std::to_string(texture.pixels.size()) + " bytes; drawn white");
        // Drops the earlier image, so a texture that becomes invalid turns white instead of
        // showing old pixels.
        if (uploaded.name != 0)
            glDeleteTextures(1, &uploaded.name);
        uploaded.name = 0;
        return;
    }
    ++uploads_;
    // A later upload reuses the name and replaces its contents.
    if (uploaded.name == 0)
        glGenTextures(1, &uploaded.name);
    glBindTexture(GL_TEXTURE_2D, uploaded.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up as they are stored, top row first: t = 0 is the image's top, and the shaders
    // sample at t = 1 - v.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    if (texture.smooth)
        glGenerateMipmap(GL_TEXTURE_2D);
    applySampling(texture.repeat, texture.smooth);
}

void GlTextureCache::release(Uploaded& uploaded) {
    if (uploaded.name != 0)
        glDeleteTextures(1, &uploaded.name);
    uploaded = Uploaded{};
}

// Frees only textures that were prepared with a shared pointer; others stay until the cache is
// destroyed.
void GlTextureCache::collectUnused() {
    slots_.collectUnused(release);
}

}  // namespace engine::render::gl

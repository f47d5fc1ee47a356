#include "engine/render/gl/GlTextureCache.h"

#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine::render::gl {

namespace {

void applySampling(bool repeat, bool smooth) {
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
    for (Entry& entry : entries_)
        release(entry);
    glDeleteTextures(1, &white_);
}

std::size_t GlTextureCache::liveCount() const {
    std::size_t count = 0;
    for (const Entry& entry : entries_)
        count += entry.texture != nullptr ? 1 : 0;
    return count;
}

unsigned GlTextureCache::prepare(const Texture* texture,
                                 const std::shared_ptr<const Texture>& life) {
    if (texture == nullptr)
        return white_;
    // The handle is bookkeeping of this back end, not part of the image.
    auto& handle = const_cast<Texture*>(texture)->gpuHandle;
    Entry* entry = nullptr;
    if (handle != 0 && handle <= entries_.size() && entries_[handle - 1].texture == texture)
        entry = &entries_[handle - 1];
    if (entry == nullptr) {
        std::uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            entries_.emplace_back();
            slot = std::uint32_t(entries_.size() - 1);
        }
        entry = &entries_[slot];
        *entry = Entry{};
        entry->texture = texture;
        handle = slot + 1;
        upload(*texture, *entry);
    } else if (entry->revision != texture->revision) {
        upload(*texture, *entry);
    } else if (entry->name != 0 &&
               (entry->repeat != texture->repeat || entry->smooth != texture->smooth)) {
        glBindTexture(GL_TEXTURE_2D, entry->name);
        if (texture->smooth && !entry->smooth)
            glGenerateMipmap(GL_TEXTURE_2D);
        applySampling(texture->repeat, texture->smooth);
        entry->repeat = texture->repeat;
        entry->smooth = texture->smooth;
    }
    if (life && !entry->tracked) {
        entry->life = life;
        entry->tracked = true;
    }
    return entry->name != 0 ? entry->name : white_;
}

void GlTextureCache::upload(const Texture& texture, Entry& entry) {
    entry.revision = texture.revision;
    entry.repeat = texture.repeat;
    entry.smooth = texture.smooth;
    const std::size_t expected = std::size_t(texture.width > 0 ? texture.width : 0) *
                                 std::size_t(texture.height > 0 ? texture.height : 0) * 4;
    if (expected == 0 || texture.pixels.size() != expected) {
        logError("Texture " + texture.assetName() + " is " + std::to_string(texture.width) +
                 " x " + std::to_string(texture.height) + " but holds " +
                 std::to_string(texture.pixels.size()) + " bytes; drawn white");
        if (entry.name != 0)
            glDeleteTextures(1, &entry.name);
        entry.name = 0;
        return;
    }
    ++uploads_;
    if (entry.name == 0)
        glGenTextures(1, &entry.name);
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up as they are stored, top row first: t = 0 is the image's top, and the shaders
    // sample at t = 1 - v.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    if (texture.smooth)
        glGenerateMipmap(GL_TEXTURE_2D);
    applySampling(texture.repeat, texture.smooth);
}

void GlTextureCache::release(Entry& entry) {
    if (entry.name != 0)
        glDeleteTextures(1, &entry.name);
    entry = Entry{};
}

void GlTextureCache::collectUnused() {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.texture != nullptr && entry.tracked && entry.life.expired()) {
            release(entry);
            freeSlots_.push_back(std::uint32_t(i));
        }
    }
}

}  // namespace engine::render::gl

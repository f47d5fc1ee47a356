#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/gl/GlSlotTable.h"

namespace engine {
class Texture;
}

namespace engine::render::gl {

// Uploads textures on first use and again when their `revision` changes (or their wrap or
// filter setting does). Texture::gpuHandle holds the slot, checked against the texture it
// was made for as GlMeshCache does. Smooth textures get mipmaps. Needs a current context.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture name, uploading if needed. The handle is the back end's own field, so a
    // texture seen only through a const pointer (UI batches) is still tracked. A null
    // texture, or one whose pixels do not match its size (logged once), gives the 1 x 1
    // white texture. `life` lets collectUnused() free the texture once it is gone.
    unsigned prepare(const Texture* texture, const std::shared_ptr<const Texture>& life = {});
    unsigned white() const { return white_; }

    void collectUnused();

    std::size_t uploadCount() const { return uploads_; }
    std::size_t liveCount() const { return slots_.liveCount(); }

private:
    struct Uploaded {
        unsigned name = 0;  // 0: broken, draws white
        bool repeat = false;
        bool smooth = true;
    };

    void upload(const Texture& texture, Uploaded& uploaded);
    static void release(Uploaded& uploaded);

    GlSlotTable<Texture, Uploaded> slots_;
    unsigned white_ = 0;
    std::size_t uploads_ = 0;
};

}  // namespace engine::render::gl

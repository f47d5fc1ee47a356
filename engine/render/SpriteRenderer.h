#pragma once

#include <span>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a flat quad in its object's local XY plane, facing -Z, so that a camera
// looking along +Z sees it unmirrored. The quad is the sprite's worldSize() (texels divided by
// pixels per unit) times the object's scale, with the sprite's pivot at the object's origin.
// flipX / flipY mirror the picture about the pivot (left-right / top-bottom). The colour
// multiplies the texture and the material's colour. Sprites are always blended: ordered by
// sortingOrder, then back to front (see RenderQueue.h). No sprite: nothing is drawn.
//
// The picture is always the sprite's own texture; the material adds its colour, and its
// texture offset and scale apply to the sprite's texture coordinates as they do for meshes
// (so a sprite on a repeating texture scrolls). Materials are shared as for mesh renderers:
// material() gives this renderer a private copy, made on first use.
//
// File fields: "sprite" ("sprite:Eyes_Open"), "color", "flipX", "flipY", "sortingOrder",
// "material" (optional; none draws with "material:SpriteDefault").
class SpriteRenderer : public Behaviour {
    ENGINE_TYPE("engine::SpriteRenderer", engine::Behaviour)
public:
    ~SpriteRenderer() override;
    static void describe(TypeInfo<SpriteRenderer>& t);

    AssetRef<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    // The material set on the renderer, or none.
    const AssetRef<Material>& sharedMaterial() const { return material_; }
    void setSharedMaterial(AssetRef<Material> material) { material_ = std::move(material); }
    // This renderer's own copy of its material (of the built-in sprite material when none is
    // set), made on first use and kept until another material is set. Never null.
    AssetRef<Material> material();
    bool hasPrivateMaterial() const { return material_ && material_ == privateCopy_; }

    // The material it draws with: the one set, else the built-in sprite material. Never null.
    const Material& drawMaterial() const;

    // Where the picture's bottom-left, top-left, top-right and bottom-right corners lie in the
    // object's local space (metres, z = 0), flips applied: with flipX the picture's left edge
    // lies on the right of the pivot. All at the origin without a sprite.
    void localCorners(glm::vec3 (&corners)[4]) const;
    // The texture coordinates of those four corners, in the same order (see Sprite::uvRect).
    void cornerUvs(glm::vec2 (&uvs)[4]) const;
    Bounds worldBounds() const;

    void onEnabled() override;
    void onDisabled() override;

    static std::span<SpriteRenderer* const> enabledRenderers();

private:
    AssetRef<Material> material_;
    AssetRef<Material> privateCopy_;
};

}  // namespace engine

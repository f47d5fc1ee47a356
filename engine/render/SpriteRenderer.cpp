/*
 * Supplies the geometry, texture coordinates and material a sprite is drawn with, and lists the
 * enabled renderers. localCorners() is the base of worldBounds(), and cornerUvs() follows the same
 * corner order, so the two arrays pair up by index. A renderer shares its material until
 * material() is called, which swaps in a clone.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/EnabledList.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/WorldBounds.h"

namespace engine {

namespace {

render::EnabledList<SpriteRenderer>& enabledList() {
    return render::enabledListOf<SpriteRenderer, 1024>();
}

}  // namespace

// Leaves the list here as well, so that no pointer to a destroyed renderer stays in it.
SpriteRenderer::~SpriteRenderer() {
    enabledList().remove(this);
}

void SpriteRenderer::describe(TypeInfo<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("material", &SpriteRenderer::material_);
}

AssetRef<Material> SpriteRenderer::material() {
    if (hasPrivateMaterial())
        return material_;
    privateCopy_ = (material_ ? material_ : render::defaultSpriteMaterial())->clone();
    // Both references must name the clone, since hasPrivateMaterial() compares them. Setting
    // another material breaks the match, and the next call clones that one.
    material_ = privateCopy_;
    return material_;
}

const Material& SpriteRenderer::drawMaterial() const {
    return material_ ? *material_ : *render::defaultSpriteMaterial();
}

void SpriteRenderer::localCorners(glm::vec3 (&corners)[4]) const {
    if (!sprite) {
        for (glm::vec3& c : corners)
            c = glm::vec3(0.0f);
        return;
    }
    const glm::vec2 size = sprite->worldSize();
    // The pivot is a fraction of the size, so a 2 x 1 sprite with pivot (0.5, 0) spans x from -1
    // to 1 and y from 0 to 1.
    const glm::vec2 lo = -sprite->pivot * size;
    const glm::vec2 hi = lo + size;
    // Flipping mirrors about the pivot, which is the local origin.
    const float sx = flipX ? -1.0f : 1.0f;
    const float sy = flipY ? -1.0f : 1.0f;
    corners[0] = {lo.x * sx, lo.y * sy, 0.0f};
    corners[1] = {lo.x * sx, hi.y * sy, 0.0f};
    corners[2] = {hi.x * sx, hi.y * sy, 0.0f};
    corners[3] = {hi.x * sx, lo.y * sy, 0.0f};
}

void SpriteRenderer::cornerUvs(glm::vec2 (&uvs)[4]) const {
    // Flips are left out on purpose: the positions are already mirrored, and mirroring the
    // coordinates too would cancel the effect.
    const glm::vec4 r = sprite ? sprite->uvRect() : glm::vec4(0.0f);
    uvs[0] = {r.x, r.y};
    uvs[1] = {r.x, r.w};
    uvs[2] = {r.z, r.w};
    uvs[3] = {r.z, r.y};
}

Bounds SpriteRenderer::worldBounds() const {
    glm::vec3 corners[4];
    localCorners(corners);
    // Corners 0 and 2 are diagonal opposites, so they span the quad. A flip can swap which is
    // lower, hence the min and max.
    const Bounds local =
        Bounds::fromMinMax(glm::min(corners[0], corners[2]), glm::max(corners[0], corners[2]));
    return render::transformBounds(local, transform().localToWorldMatrix());
}

void SpriteRenderer::onEnabled() {
    enabledList().add(this);
}

void SpriteRenderer::onDisabled() {
    enabledList().remove(this);
}

std::span<SpriteRenderer* const> SpriteRenderer::enabledRenderers() {
    return enabledList().items();
}

}  // namespace engine

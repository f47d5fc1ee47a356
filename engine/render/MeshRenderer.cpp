/*
 * Chooses the material for each sub-mesh, hands out per-renderer material copies and keeps the
 * list of enabled renderers. sharedMaterials holds what is drawn, while privateCopies_ remembers
 * the pointers material() made; comparing the two by slot tells a private copy from a shared
 * asset.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/EnabledList.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/WorldBounds.h"

namespace engine {

namespace {

render::EnabledList<MeshRenderer>& enabledList() {
    return render::enabledListOf<MeshRenderer, 1024>();
}

}  // namespace

MeshRenderer::~MeshRenderer() {
    enabledList().remove(this);
}

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh)
        .field("materials", &MeshRenderer::sharedMaterials)
        .field("sortingOrder", &MeshRenderer::sortingOrder);
}

AssetRef<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::setSharedMaterial(AssetRef<Material> material) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

// Compares pointers, so assigning another material to the slot ends the match by itself, and the
// next material() call clones the new one. An empty slot doesn't count as private, even where both
// entries are null.
bool MeshRenderer::hasPrivateMaterial(std::size_t slot) const {
    return slot < sharedMaterials.size() && slot < privateCopies_.size() && sharedMaterials[slot] &&
           sharedMaterials[slot] == privateCopies_[slot];
}

AssetRef<Material> MeshRenderer::material(std::size_t slot) {
    if (hasPrivateMaterial(slot))
        return sharedMaterials[slot];
    if (sharedMaterials.size() <= slot)
        sharedMaterials.resize(slot + 1);
    if (privateCopies_.size() <= slot)
        privateCopies_.resize(slot + 1);
    // Both vectors are resized before this reference is taken, since growing sharedMaterials would
    // invalidate a reference into it.
    const AssetRef<Material>& source =
        sharedMaterials[slot] ? sharedMaterials[slot] : render::defaultMaterial();
    AssetRef<Material> copy = source->clone();
    sharedMaterials[slot] = copy;
    privateCopies_[slot] = copy;
    return copy;
}

const Material& MeshRenderer::materialForSubMesh(std::size_t subMesh) const {
    if (sharedMaterials.empty())
        return *render::defaultMaterial();
    // With 2 slots, sub-mesh 5 gives min(5, 1) = 1, the last slot. The empty check above keeps
    // size() - 1 from wrapping round.
    const auto& slot = sharedMaterials[std::min(subMesh, sharedMaterials.size() - 1)];
    return slot ? *slot : *render::defaultMaterial();
}

Bounds MeshRenderer::worldBounds() const {
    const Bounds local = mesh ? mesh->bounds : Bounds{};
    return render::transformBounds(local, transform().localToWorldMatrix());
}

void MeshRenderer::onEnabled() {
    enabledList().add(this);
}

void MeshRenderer::onDisabled() {
    enabledList().remove(this);
}

std::span<MeshRenderer* const> MeshRenderer::enabledRenderers() {
    return enabledList().items();
}

}  // namespace engine

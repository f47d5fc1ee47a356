#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Mesh.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace engine {

// Draws a mesh at its object's transform. Material slot i draws sub-mesh i of the mesh; a mesh
// with more sub-meshes than slots draws the rest with the last slot, and an empty slot (or no
// slot at all) draws with "material:Default".
//
// Shared and private materials: `sharedMaterials` are the assets themselves, so changing
// them changes every renderer that uses them. material() gives a private copy, made on first
// use and put into the slot, so a renderer can change colour or scroll its texture alone; later
// calls return the same copy until another material is set into that slot.
//
// File fields: "mesh" ("mesh:Cube"), "materials" (["material:Red", ...]), "sortingOrder".
// Drawn only while the behaviour is enabled and its object active.
class MeshRenderer : public Behaviour {
    ENGINE_TYPE("engine::MeshRenderer", engine::Behaviour)
public:
    ~MeshRenderer() override;
    static void describe(TypeInfo<MeshRenderer>& t);

    AssetRef<Mesh> mesh;
    std::vector<AssetRef<Material>> sharedMaterials;
    // Among blended (transparent) draws, lower orders are drawn first; see RenderQueue.h.
    int sortingOrder = 0;

    // Slot 0, or none.
    AssetRef<Material> sharedMaterial() const;
    // Puts `material` into slot 0 (making the slot if there is none).
    void setSharedMaterial(AssetRef<Material> material);

    // This renderer's own copy of slot `slot` (made from the shared material, or from the
    // default material when the slot is empty or missing; missing slots up to `slot` are
    // added). Never null.
    AssetRef<Material> material(std::size_t slot = 0);
    // True when slot `slot` holds a copy made by material().
    bool hasPrivateMaterial(std::size_t slot = 0) const;

    // The material that draws sub-mesh `subMesh`, as the contract above says. Never null.
    const Material& materialForSubMesh(std::size_t subMesh) const;

    // The mesh's bounds carried into world space (a box around the transformed box). Empty at
    // the object's position without a mesh.
    Bounds worldBounds() const;

    void onEnabled() override;
    void onDisabled() override;

    // The renderers that are active and enabled now (for drawing).
    static std::span<MeshRenderer* const> enabledRenderers();

private:
    // The copies material() made, by slot: a slot holds a private copy only while it still
    // holds the same pointer.
    std::vector<AssetRef<Material>> privateCopies_;
};

}  // namespace engine

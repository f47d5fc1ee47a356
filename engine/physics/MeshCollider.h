#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a mesh's vertices (never the concave mesh itself), in the object's frame
// and scale, offset by `center`. The hull is rounded outwards by a centimetre, which keeps
// contacts stable. Without a mesh, or with one that has no volume, the collider has no shape
// and touches nothing; the problem is logged with the object's path.
class MeshCollider : public Collider {
    ENGINE_TYPE("engine::MeshCollider", engine::Collider)
public:
    static void describe(TypeInfo<MeshCollider>& t);
    const AssetRef<Mesh>& mesh() const { return mesh_; }
    // Rebuilds the hull; call again after changing the mesh's vertices.
    void setMesh(AssetRef<Mesh> mesh);
    float volume() const override { return volume_; }

protected:
    std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                  glm::vec3& offset) const override;

private:
    AssetRef<Mesh> mesh_;
    mutable float volume_ = 0.0f;
};

}  // namespace engine

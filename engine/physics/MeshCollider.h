#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

// A collider shaped by a mesh asset or a built-in primitive ("mesh:Plane"), in the object's
// frame and scale, offset by `center`.
// - Static and solid (no body up the hierarchy, not a trigger), and `convex` off (the default):
//   the mesh's own triangles, hollows and overhangs included, for modelled ground. Triangles
//   block from both sides; a body inside the mesh is not pushed out.
// - On a body, as a trigger, or with `convex` on: the convex hull of the mesh's vertices,
//   rounded outwards by a centimetre, which keeps contacts stable. Moving bodies cannot carry
//   concave shapes, and a trigger must sense what is inside it, not only its surface.
// Without a mesh, or with one that has no triangles (or, for a hull, no volume) or an index
// past its vertices, the collider has no shape and touches nothing; the problem is logged
// with the object's path.
class MeshCollider : public Collider {
    ENGINE_TYPE("engine::MeshCollider", engine::Collider)
public:
    static void describe(TypeInfo<MeshCollider>& t);
    const AssetRef<Mesh>& mesh() const { return mesh_; }
    // Rebuilds the shape; call again after changing the mesh's vertices.
    void setMesh(AssetRef<Mesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Whether the shape built is the mesh's triangles rather than its hull.
    bool isConcave() const { return concave_; }
    float volume() const override { return volume_; }

protected:
    std::unique_ptr<btCollisionShape> createShape(glm::vec3 scale,
                                                  glm::vec3& offset) const override;

private:
    std::unique_ptr<btCollisionShape> createHull(glm::vec3 scale, glm::vec3& offset,
                                                 const std::string& where) const;
    std::unique_ptr<btCollisionShape> createTriangles(glm::vec3 scale,
                                                      const std::string& where) const;

    AssetRef<Mesh> mesh_;
    bool convex_ = false;
    mutable bool concave_ = false;
    mutable float volume_ = 0.0f;
};

}  // namespace engine

/*
 * Holds one object's contribution to the navigation mesh and converts it to world-space triangles
 * on request. Enabling registers the source with the current navigation world, which sets world_;
 * disabling takes it out again. While registered, each setter marks the mesh out of date but
 * builds nothing, so several changes can share one rebuild. The rebuild then calls appendTo on
 * each registered source.
 */
#include "engine/nav/NavMeshSource.h"

#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

NavMeshSource::~NavMeshSource() {
    // A world torn down without hooks: leave the navigation world if it still runs.
    if (world_ && world_ == NavMeshWorld::ofCurrentWorld())
        world_->removeSource(*this);
}

void NavMeshSource::describe(TypeInfo<NavMeshSource>& t) {
    t.field("role", &NavMeshSource::role_)
        .field("shape", &NavMeshSource::shape_)
        .field("center", &NavMeshSource::center_, FieldHints{.unit = "m"})
        .field("size", &NavMeshSource::size_, FieldHints{.unit = "m"})
        .field("mesh", &NavMeshSource::mesh_);
}

// Makes the navigation world if there is none yet, so a source may be enabled before anything else
// uses navigation.
void NavMeshSource::onEnabled() {
    NavMeshWorld::forCurrentWorld().addSource(*this);
}

void NavMeshSource::onDisabled() {
    if (world_)
        world_->removeSource(*this);
}

// world_ is null while the source is not registered, and then nothing is marked; enabling it later
// marks the mesh anyway.
void NavMeshSource::changed() const {
    if (world_)
        world_->markSourcesChanged();
}

void NavMeshSource::setRole(NavSourceRole role) {
    role_ = role;
    changed();
}

void NavMeshSource::setShape(NavSourceShape shape) {
    shape_ = shape;
    changed();
}

void NavMeshSource::setCenter(glm::vec3 center) {
    center_ = center;
    changed();
}

void NavMeshSource::setSize(glm::vec3 size) {
    size_ = size;
    changed();
}

// Passing null keeps the shape, so a source already set to Mesh makes appendTo report an error
// until it gets a new mesh or becomes a box.
void NavMeshSource::setMesh(AssetRef<Mesh> mesh) {
    mesh_ = std::move(mesh);
    if (mesh_)
        shape_ = NavSourceShape::Mesh;
    changed();
}

std::string NavMeshSource::appendTo(NavGeometry& out) const {
    NavTriangleSoup& soup = role_ == NavSourceRole::Walkable ? out.walkable : out.obstacles;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    if (shape_ == NavSourceShape::Box) {
        soup.addBox(toWorld, center_, size_);
        return {};
    }

    const std::string who = "NavMeshSource on '" + sceneObject().path() + "'";
    if (!mesh_)
        return who + ": shape is Mesh but no mesh is set";
    const Mesh& m = *mesh_;
    if (m.indices.size() % 3 != 0) {
        return who + ": mesh '" + m.assetName() + "' has " + std::to_string(m.indices.size()) +
               " indices, not a multiple of 3";
    }
    // All indices are checked before the first vertex is added, so a broken mesh leaves `out`
    // untouched. With 24 positions, index 23 passes and 24 is refused.
    for (std::size_t i = 0; i < m.indices.size(); ++i) {
        if (m.indices[i] >= m.positions.size()) {
            return who + ": mesh '" + m.assetName() + "' index " + std::to_string(i) + " is " +
                   std::to_string(m.indices[i]) + ", past its " +
                   std::to_string(m.positions.size()) + " positions";
        }
    }
    // Taken before the vertices are added, to shift the mesh's indices past those of earlier
    // sources: after one box (8 vertices), mesh index 2 becomes 10.
    const int base = soup.vertexCount();
    for (const glm::vec3& p : m.positions)
        soup.addVertex(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    // A mirroring transform turns the faces inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const int a = base + static_cast<int>(m.indices[i]);
        const int b = base + static_cast<int>(m.indices[i + 1]);
        const int c = base + static_cast<int>(m.indices[i + 2]);
        if (mirrored)
            soup.addTriangle(a, c, b);
        else
            soup.addTriangle(a, b, c);
    }
    return {};
}

}  // namespace engine

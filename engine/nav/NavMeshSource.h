#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class NavMeshWorld;
struct NavGeometry;

// What a source adds to the navigation mesh: ground to walk on, or an obstacle that blocks
// what it covers (its footprint, grown by the agent radius, becomes a hole).
enum class NavSourceRole { Walkable = 0, Obstacle = 1 };
// The source's geometry: a box, or the triangles of a mesh asset.
enum class NavSourceShape { Box = 0, Mesh = 1 };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<NavSourceRole> {
    static constexpr std::array<std::pair<std::string_view, NavSourceRole>, 2> entries{{
        {"Walkable", NavSourceRole::Walkable},
        {"Obstacle", NavSourceRole::Obstacle},
    }};
};
template <>
struct EnumTraits<NavSourceShape> {
    static constexpr std::array<std::pair<std::string_view, NavSourceShape>, 2> entries{{
        {"Box", NavSourceShape::Box},
        {"Mesh", NavSourceShape::Mesh},
    }};
};

// Marks its object's geometry for the navigation mesh of the world. Only sources that are
// active and enabled when the mesh is built count; enabling, disabling or changing one marks
// the mesh out of date (NavMeshWorld::sourcesChanged), moving its object does not.
//
// Geometry is in the object's space with its world transform and scale applied:
// - Box: `size` (metres, default 1 x 1 x 1) centred on `center` (default the origin).
//   Walkable boxes are walked on along their top; their sides are walls.
// - Mesh: every triangle of `mesh`, wound clockwise seen from the side it faces. Only
//   triangles facing up within the build's slope limit are walkable.
class NavMeshSource : public Behaviour {
    ENGINE_TYPE("engine::NavMeshSource", engine::Behaviour)
public:
    ~NavMeshSource() override;
    static void describe(TypeInfo<NavMeshSource>& t);

    NavSourceRole role() const { return role_; }
    void setRole(NavSourceRole role);
    NavSourceShape shape() const { return shape_; }
    void setShape(NavSourceShape shape);
    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 center);
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 size);
    const AssetRef<Mesh>& mesh() const { return mesh_; }
    // Also switches the shape to Mesh when a mesh is given.
    void setMesh(AssetRef<Mesh> mesh);

    // Adds the world-space triangles to the walkable or obstacle part of `out`. Returns an
    // error naming the object and what is wrong (no mesh, an index out of range), and adds
    // nothing then.
    std::string appendTo(NavGeometry& out) const;

    void onEnabled() override;
    void onDisabled() override;

private:
    friend class NavMeshWorld;
    void changed() const;

    NavSourceRole role_ = NavSourceRole::Walkable;
    NavSourceShape shape_ = NavSourceShape::Box;
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    AssetRef<Mesh> mesh_;

    NavMeshWorld* world_ = nullptr;
};

}  // namespace engine

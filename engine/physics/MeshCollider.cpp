/*
 * Builds a collision shape from a mesh in one of two forms. createShape() clears what the last
 * build recorded, then chooses triangles or a hull; each builder checks the mesh first, and logs
 * the reason and returns null when it cannot be used. concave_ and volume_ are mutable because the
 * const build writes them, and they describe the latest attempt. The scale is applied to the
 * vertices themselves.
 */
#include "engine/physics/MeshCollider.h"

#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// The hull is rounded outwards by this much; a thinner rounding makes contacts jitter.
constexpr float kHullMargin = 0.01f;
// The least extent along each axis, measured after scaling, that counts as having volume.
constexpr float kMinThickness = 1e-4f;

// Bullet's triangle mesh reads arrays it does not own: the shape keeps them, declared as a
// base so that they exist before the mesh is built over them.
struct TriangleArrays {
    std::vector<btScalar> vertices;  // x, y, z per vertex, scaled into the object's frame
    std::vector<int> indices;        // three per triangle
    // Declared last because it is built from the pointers and sizes of the two vectors above,
    // which must be filled by then.
    btTriangleIndexVertexArray triangles;

    // The sizes are read from the members, since v and i have been moved from by then. For
    // example, 12 scalars and 6 indices describe 4 vertices and 2 triangles.
    TriangleArrays(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)),
          indices(std::move(i)),
          triangles(static_cast<int>(indices.size() / 3), indices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(vertices.size() / 3),
                    vertices.data(), static_cast<int>(3 * sizeof(btScalar))) {}
};

class OwnedTriangleMeshShape final : private TriangleArrays, public btBvhTriangleMeshShape {
public:
    OwnedTriangleMeshShape(std::vector<btScalar> vertices, std::vector<int> indices)
        : TriangleArrays(std::move(vertices), std::move(indices)),
          btBvhTriangleMeshShape(&triangles, /*useQuantizedAabbCompression=*/true) {}
};

}  // namespace

void MeshCollider::describe(TypeInfo<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh_).field("convex", &MeshCollider::convex_);
}

// Unlike setConvex(), this does not skip an equal value: the vertices may have changed behind the
// same mesh.
void MeshCollider::setMesh(AssetRef<Mesh> mesh) {
    mesh_ = std::move(mesh);
    refresh();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_)
        return;
    convex_ = convex;
    refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(glm::vec3 scale,
                                                            glm::vec3& offset) const {
    // Cleared first, so a build that fails does not leave the previous shape's values behind.
    volume_ = 0.0f;
    concave_ = false;
    const std::string where = "MeshCollider on " + sceneObject().path();
    if (!mesh_) {
        logError(where + " has no mesh, so it touches nothing");
        return nullptr;
    }
    // All three conditions must hold for triangles. Ground without a body qualifies, but turning
    // it into a trigger changes the choice to a hull at the next build.
    if (!convex_ && !isTrigger() && !attachedBody())
        return createTriangles(scale, where);
    return createHull(scale, offset, where);
}

std::unique_ptr<btCollisionShape> MeshCollider::createTriangles(glm::vec3 scale,
                                                                const std::string& where) const {
    const auto& positions = mesh_->positions;
    const auto& meshIndices = mesh_->indices;
    const std::size_t triangleCount = mesh_->triangleCount();
    if (triangleCount == 0) {
        logError(where + ": mesh \"" + mesh_->assetName() + "\" has no triangles");
        return nullptr;
    }
    std::vector<int> indices;
    indices.reserve(triangleCount * 3);
    for (std::size_t i = 0; i < triangleCount * 3; ++i) {
        const std::uint32_t index = meshIndices[i];
        // Bullet reads vertices by index without checking, so a bad index would reach past the
        // array. With 4 vertices, index 3 is the last one accepted.
        if (index >= positions.size()) {
            logError(where + ": mesh \"" + mesh_->assetName() + "\" has index " +
                     std::to_string(index) + " (triangle " + std::to_string(i / 3) + ") past its " +
                     std::to_string(positions.size()) + " vertices");
            return nullptr;
        }
        indices.push_back(static_cast<int>(index));
    }
    std::vector<btScalar> vertices;
    vertices.reserve(positions.size() * 3);
    for (const glm::vec3& p : positions) {
        const glm::vec3 q = p * scale;
        vertices.insert(vertices.end(), {q.x, q.y, q.z});
    }
    // Set only after the checks have passed, so a refused mesh is not reported as concave.
    concave_ = true;
    return std::make_unique<OwnedTriangleMeshShape>(std::move(vertices), std::move(indices));
}

std::unique_ptr<btCollisionShape> MeshCollider::createHull(glm::vec3 scale, glm::vec3& offset,
                                                           const std::string& where) const {
    const auto& positions = mesh_->positions;
    // Fewer than four points cannot enclose a volume.
    if (positions.size() < 4) {
        logError(where + ": mesh \"" + mesh_->assetName() + "\" has " +
                 std::to_string(positions.size()) + " vertices, a hull needs at least 4");
        return nullptr;
    }
    glm::vec3 low = positions.front() * scale;
    glm::vec3 high = low;
    for (const glm::vec3& p : positions) {
        low = glm::min(low, p * scale);
        high = glm::max(high, p * scale);
    }
    const glm::vec3 extent = high - low;
    // Each axis is tested by itself: a plane lying flat has a Y extent of 0 and is refused however
    // wide it is.
    if (extent.x < kMinThickness || extent.y < kMinThickness || extent.z < kMinThickness) {
        logError(where + ": mesh \"" + mesh_->assetName() + "\" is flat, a hull needs volume");
        return nullptr;
    }
    // Centred on its bounds, so the body's centre of mass lands inside the hull.
    offset = (low + high) * 0.5f;
    // The points are stored relative to the middle of the bounds, and offset tells the caller
    // where that is. Bounds from 0 to 2 on X give an offset of 1 and points from -1 to 1.
    std::vector<btVector3> points;
    points.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        const glm::vec3 q = p * scale - offset;
        points.emplace_back(q.x, q.y, q.z);
    }
    // The hull shape copies the points, so the vector may go out of scope. The stride is a whole
    // btVector3, which is wider than the three coordinates read from it.
    auto hull = std::make_unique<btConvexHullShape>(
        &points.front().x(), static_cast<int>(points.size()), static_cast<int>(sizeof(btVector3)));
    // Keeps only the points that form the hull, which makes later collision queries cheaper.
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // The bounds' volume stands in for the hull's when sharing a body's mass.
    volume_ = extent.x * extent.y * extent.z;
    return hull;
}

}  // namespace engine

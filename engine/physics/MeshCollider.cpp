#include "engine/physics/MeshCollider.h"

#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

// The hull is rounded outwards by this much; a thinner rounding makes contacts jitter.
constexpr float kHullMargin = 0.01f;
constexpr float kMinThickness = 1e-4f;

}  // namespace

void MeshCollider::describe(TypeInfo<MeshCollider>& t) {
    t.field("mesh", &MeshCollider::mesh_);
}

void MeshCollider::setMesh(AssetRef<Mesh> mesh) {
    mesh_ = std::move(mesh);
    refresh();
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(glm::vec3 scale,
                                                            glm::vec3& offset) const {
    volume_ = 0.0f;
    const std::string where = "MeshCollider on " + sceneObject().path();
    if (!mesh_) {
        logError(where + " has no mesh, so it touches nothing");
        return nullptr;
    }
    const auto& positions = mesh_->positions;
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
    if (extent.x < kMinThickness || extent.y < kMinThickness || extent.z < kMinThickness) {
        logError(where + ": mesh \"" + mesh_->assetName() + "\" is flat, a hull needs volume");
        return nullptr;
    }
    // Centred on its bounds, so the body's centre of mass lands inside the hull.
    offset = (low + high) * 0.5f;
    std::vector<btVector3> points;
    points.reserve(positions.size());
    for (const glm::vec3& p : positions) {
        const glm::vec3 q = p * scale - offset;
        points.emplace_back(q.x, q.y, q.z);
    }
    auto hull = std::make_unique<btConvexHullShape>(
        &points.front().x(), static_cast<int>(points.size()), static_cast<int>(sizeof(btVector3)));
    hull->optimizeConvexHull();
    hull->setMargin(kHullMargin);
    // The bounds' volume stands in for the hull's when sharing a body's mass.
    volume_ = extent.x * extent.y * extent.z;
    return hull;
}

}  // namespace engine

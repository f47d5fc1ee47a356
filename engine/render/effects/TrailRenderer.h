#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"

namespace engine {

// One point laid down by a trail.
struct TrailPoint {
    glm::vec3 position{0.0f};  // world space
    float age = 0.0f;          // game seconds since it was laid
};

// A ribbon left behind by a moving object. After every frame's updates, while `emitting`, it
// lays a point at the object's world position when it has moved at least `minVertexDistance`
// from the last point (or there is none); points older than `time` game seconds go. At most
// `maxPoints` are kept (reserved when the trail is created): beyond that the oldest goes.
//
// The drawing runs from the oldest point to the newest and then, while emitting, on to the
// object's current position (headPosition()). Width and colour go linearly from their start
// values at the head to their end values at the oldest end. Disabling the trail clears it.
class TrailRenderer : public Behaviour {
    ENGINE_TYPE("engine::TrailRenderer", engine::Behaviour)
public:
    static constexpr int kMaxPointsLimit = 4096;

    ~TrailRenderer() override;
    static void describe(TypeInfo<TrailRenderer>& t);
    // The active and enabled trails, in enabling order, for drawing.
    static std::span<TrailRenderer* const> enabledTrails();

    float time = 5.0f;        // seconds a point lives
    float startWidth = 1.0f;  // world units, at the head
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    float minVertexDistance = 0.1f;  // world units
    bool emitting = true;
    int maxPoints = 256;  // 1 to kMaxPointsLimit
    int sortingOrder = 0;
    AssetRef<Material> material;

    // Removes every point.
    void clear() { points_.clear(); }
    // Oldest first.
    std::span<const TrailPoint> points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 headPosition() const;

    // One step of `deltaTime` game seconds: ages and drops points, then lays a new one. The
    // frame loop does this after each frame.
    void advance(float deltaTime);

    void onCreate() override;
    void onEnabled() override;
    void onDisabled() override;
    void onAfterFrame() override;

private:
    void reservePoints();

    std::vector<TrailPoint> points_;
};

}  // namespace engine

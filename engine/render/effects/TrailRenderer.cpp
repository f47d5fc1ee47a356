/*
 * Records where a moving object has been as a list of ageing points, oldest first. Each frame
 * advance() ages the points, drops the expired ones from the front and, while emitting, may add
 * the current position at the back. That order is what lets both expiry and the point limit remove
 * from the front alone. Enabled trails sit in a list shared by the class, which enabledTrails()
 * hands out.
 */
#include "engine/render/effects/TrailRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/EnabledList.h"

namespace engine {
namespace {

render::EnabledList<TrailRenderer>& enabledList() {
    return render::enabledListOf<TrailRenderer, 256>();
}

}  // namespace

TrailRenderer::~TrailRenderer() {
    enabledList().remove(this);
}

std::span<TrailRenderer* const> TrailRenderer::enabledTrails() {
    return enabledList().items();
}

void TrailRenderer::onEnabled() {
    enabledList().add(this);
}

void TrailRenderer::describe(TypeInfo<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time, FieldHints{.unit = "s"})
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("startColor", &TrailRenderer::startColor)
        .field("endColor", &TrailRenderer::endColor)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting)
        .field("maxPoints", &TrailRenderer::maxPoints, FieldHints{.min = 1, .max = kMaxPointsLimit})
        .field("sortingOrder", &TrailRenderer::sortingOrder)
        .field("material", &TrailRenderer::material)
        .method("Clear", &TrailRenderer::clear);
}

void TrailRenderer::onCreate() {
    reservePoints();
}

void TrailRenderer::onDisabled() {
    enabledList().remove(this);
    // Without this a trail enabled again elsewhere would be joined to its old points. The reserved
    // memory stays for reuse.
    clear();
}

void TrailRenderer::onAfterFrame() {
    advance(Time::deltaTime());
}

void TrailRenderer::reservePoints() {
    // At least 1, so that there is room for the point advance() lays.
    maxPoints = std::clamp(maxPoints, 1, kMaxPointsLimit);
    if (points_.capacity() < static_cast<std::size_t>(maxPoints))
        points_.reserve(static_cast<std::size_t>(maxPoints));
}

glm::vec3 TrailRenderer::headPosition() const {
    return transform().position();
}

void TrailRenderer::advance(float deltaTime) {
    if (deltaTime > 0.0f) {
        for (TrailPoint& p : points_)
            p.age += deltaTime;
        // The oldest points are at the front.
        const auto alive = std::find_if(points_.begin(), points_.end(),
                                        [this](const TrailPoint& p) { return p.age < time; });
        // Points expire even when emitting is off, so a trail that stops emitting fades out by
        // itself.
        points_.erase(points_.begin(), alive);
    }
    if (!emitting)
        return;
    const glm::vec3 head = headPosition();
    // Measured straight from the last point laid, not along the path: at 0.04 units a frame in one
    // direction and a minimum of 0.1, a point is laid every third frame.
    if (!points_.empty() && glm::distance(points_.back().position, head) < minVertexDistance)
        return;
    // Covers a call to advance() before onCreate has reserved any room.
    if (points_.capacity() == 0)
        reservePoints();
    // Within the reserved room even if maxPoints was raised later: no reallocation.
    const auto limit =
        std::min(static_cast<std::size_t>(std::max(maxPoints, 1)), points_.capacity());
    // Dropping the oldest shifts the rest down, a cost that grows with the number of points.
    if (points_.size() >= limit)
        points_.erase(points_.begin());
    points_.push_back({head, 0.0f});
}

}  // namespace engine

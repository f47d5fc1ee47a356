#pragma once

#include <cstdint>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine::physics {

// What a ray cast found first.
struct RaycastHit {
    ENGINE_ROOT_TYPE("engine::physics::RaycastHit")

    glm::vec3 point{0.0f};   // world position where the ray meets the surface
    glm::vec3 normal{0.0f};  // unit surface normal there, facing the ray's origin side
    float distance = 0.0f;   // from the ray's origin, in metres
    Ref<Collider> collider;
    Ref<Body> body;  // the collider's body; empty for a static collider

    static void describe(TypeInfo<RaycastHit>& t);
};

// Whether ray casts see trigger colliders. By default they do not, so a volume (a bullet in
// flight, a pickup zone) never blocks a line of sight.
enum class TriggerHits { Ignore, Hit };

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Casts a ray from `origin` along `direction` (any non-zero length) for up to `maxDistance`
// metres (infinity allowed) against the colliders whose object's layer is in `layerMask`, and
// reports the nearest hit. Colliders are where the last physics step left them (or where they
// were enabled); the layers' collision matrix does not apply. A zero direction, a negative
// distance, or no physics world in the current game world hits nothing.
bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, std::uint32_t layerMask,
             RaycastHit& hit, TriggerHits triggers = TriggerHits::Ignore);
bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
             std::uint32_t layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Ignore);
bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
             std::uint32_t layerMask = kAllLayers, TriggerHits triggers = TriggerHits::Ignore);
bool raycast(const Ray& ray, float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
             TriggerHits triggers = TriggerHits::Ignore);

}  // namespace engine::physics

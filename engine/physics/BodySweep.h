#pragma once

// The swept physics move of a dynamic body, for the physics world's sources.

#include <LinearMath/btTransform.h>

class btCollisionWorld;

namespace engine {
class Body;
}  // namespace engine

namespace engine::physics::detail {

// Where a dynamic body moved from `from` to `to` (centre-of-mass frames) can go: the body's
// solid shapes are swept along the way against the solid colliders their layers collide with
// (triggers and the body's own colliders never stop it). At a surface the body stops a
// skin's width short and slides along it with what is left of the move, a few times at most,
// so a runner pressed against a wall runs along it. Surfaces the move runs along or away from
// (the ground under a runner) never stop it. Rotations go straight to `to`'s.
btTransform sweepBody(const btCollisionWorld& world, const Body& body, const btTransform& from,
                      const btTransform& to);

}  // namespace engine::physics::detail

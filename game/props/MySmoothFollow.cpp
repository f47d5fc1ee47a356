/*
 * Moves the camera from one of two engine callbacks, chosen by moveWithFixedUpdate, so no time is
 * stepped twice. Both pass their elapsed time to a shared step, which adds the limits if clamping
 * is on.
 */
#include "game/props/MySmoothFollow.h"

#include "engine/core/Time.h"

namespace BrumelGame {

void MySmoothFollow::describe(engine::TypeInfo<MySmoothFollow>& t) {
    t.field("clampMovement", &MySmoothFollow::clampMovement)
        .field("clampMaxY", &MySmoothFollow::clampMaxY)
        .field("clampMinY", &MySmoothFollow::clampMinY)
        .field("clampMaxZ", &MySmoothFollow::clampMaxZ)
        .field("clampMinZ", &MySmoothFollow::clampMinZ)
        .field("moveWithFixedUpdate", &MySmoothFollow::moveWithFixedUpdate);
}

void MySmoothFollow::onFrame() {
    if (!moveWithFixedUpdate)
        step(engine::Time::deltaTime() * engine::Time::timeScale());
}

void MySmoothFollow::onPhysicsStep() {
    // At a time scale of 0.5 and a fixed step of 0.02 s, the camera advances by 0.01 s.
    if (moveWithFixedUpdate)
        step(engine::Time::fixedDeltaTime() * engine::Time::timeScale());
}

void MySmoothFollow::step(float elapsed) {
    const BrumelGameEngine::Utils::FollowClamp limits{clampMinY, clampMaxY, clampMinZ, clampMaxZ};
    FollowStep(elapsed, clampMovement ? &limits : nullptr);
}

}  // namespace BrumelGame

/*
 * Feeds the shared follow step scaled physics time, so slow motion slows the damping too.
 */
#include "framework/utils/SmoothFollow.h"

#include "engine/core/Time.h"

namespace BrumelGameEngine::Utils {

void SmoothFollow::onPhysicsStep() {
    FollowStep(engine::Time::fixedDeltaTime() * engine::Time::timeScale(), nullptr);
}

}  // namespace BrumelGameEngine::Utils

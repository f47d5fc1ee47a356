/*
 * Turns a trigger contact into one refill, testing the tag, then the owning runner, then its
 * missing life.
 */
#include "game/runners/Medic.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/runners/BasePlayerEntity.h"
#include "game/runners/RunnerTags.h"

namespace BrumelGame {

void Medic::onTriggerEntered(engine::Collider& other) {
    if (!other.sceneObject().compareTag(kPlayerTag))
        return;
    BasePlayerEntity* runner = runnerOf(other);
    // With a maximum of 5, a runner at 4 is refilled.
    if (!runner || runner->life >= runner->maxLife)
        return;
    runner->RefillLife();
    sceneObject().setActive(false);
}

}  // namespace BrumelGame

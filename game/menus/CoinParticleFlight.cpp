/*
 * Takes a coin clone from the object pool, places it under the caller's transform and starts its
 * move as a routine of the caller. Each missing piece ends the launch with an error line before
 * any routine starts.
 */
#include "game/menus/CoinParticleFlight.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/ui/MoveObjectUITo.h"

namespace BrumelGame::Menus {

namespace {
constexpr const char* kCoinTemplate = "CoinParticles";
constexpr float kCoinScale = 0.2f;
}  // namespace

bool LaunchCoinParticle(engine::Behaviour& owner, glm::vec3 from, glm::vec3 to) {
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    if (!pool) {
        engine::logError("No object pool for the coin flight");
        return false;
    }
    engine::SceneObject* coin = pool->GetObjectForType(kCoinTemplate, false);
    if (!coin) {
        engine::logError("The object pool has no template CoinParticles");
        return false;
    }
    MoveObjectUITo* mover = coin->getComponent<MoveObjectUITo>();
    if (!mover) {
        engine::logError("CoinParticles has no MoveObjectUITo");
        coin->setActive(false);  // back to the pool
        return false;
    }
    // Parent first, then scale: the local scale set next is relative to the owner.
    coin->transform().setParent(&owner.transform(), false);
    coin->transform().setLocalScale(glm::vec3(kCoinScale));
    // Both ends are set before the move starts, because a reused clone may still hold those of an
    // earlier flight.
    mover->startPosition = from;
    mover->endPosition = to;
    owner.startRoutine(mover->MoveTo());
    return true;
}

}  // namespace BrumelGame::Menus

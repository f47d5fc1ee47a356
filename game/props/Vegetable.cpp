/*
 * Answers both entering and leaving with the same routine: check the tag, take a leaves object
 * from the pool and move it over the runner. Each event asks the pool anew, and nothing here hands
 * the leaves back.
 */
#include "game/props/Vegetable.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "framework/resources/PoolObjectManager.h"

namespace BrumelGame {

namespace {
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kLeavesTemplate = "ParticlesLeaf";
constexpr glm::vec3 kAboveTheRunner{0.0f, 1.0f, 0.0f};
}  // namespace

void Vegetable::onTriggerEntered(engine::Collider& other) {
    ShedLeaves(other);
}

void Vegetable::onTriggerLeft(engine::Collider& other) {
    ShedLeaves(other);
}

void Vegetable::ShedLeaves(const engine::Collider& other) {
    const engine::SceneObject& runner = other.sceneObject();
    if (!runner.compareTag(kPlayerTag))
        return;
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    engine::SceneObject* leaves = pool ? pool->GetObjectForType(kLeavesTemplate, false) : nullptr;
    // A missing pool and a pool with nothing to give end the same way: one error and no leaves.
    if (!leaves) {
        engine::logError("Vegetable: no \"ParticlesLeaf\" in the object pool");
        return;
    }
    leaves->transform().setPosition(runner.transform().position() + kAboveTheRunner);
}

}  // namespace BrumelGame

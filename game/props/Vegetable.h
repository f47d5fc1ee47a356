#pragma once

#include "engine/core/TypeInfo.h"
#include "framework/level/LevelObjectBase.h"

namespace BrumelGame {

// A vegetable patch: leaves burst (a pooled "ParticlesLeaf", 1 unit above the runner) when a
// collider tagged "Player" walks into it and again when it walks out. Nothing to reset.
class Vegetable : public BrumelGameEngine::LevelObjectBase {
    ENGINE_TYPE("BrumelGame::Vegetable", BrumelGameEngine::LevelObjectBase)
public:
    static void describe(engine::TypeInfo<Vegetable>&) {}

    void onTriggerEntered(engine::Collider& other) override;
    void onTriggerLeft(engine::Collider& other) override;
    void Init() override {}
    void Respawn() override {}

private:
    void ShedLeaves(const engine::Collider& other);
};

}  // namespace BrumelGame

#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/level/LevelObjectBase.h"

namespace BrumelGame {

// A timed flame jet. It starts with its flames (`fireObj`, which carries the die zone that
// burns) off, lights them after timeBetweenFire seconds, keeps them on for timeToFire
// seconds, and so on. Each switch restarts the timer from the full duration: the part of the
// frame that ran past zero is dropped. It registers with the race controller before its first
// frame; its cycle goes on through Init and Respawn.
class Fire : public BrumelGameEngine::LevelObjectBase {
    ENGINE_TYPE("BrumelGame::Fire", BrumelGameEngine::LevelObjectBase)
public:
    static constexpr int kFlamesOff = 0;
    static constexpr int kFlamesOn = 1;

    static void describe(engine::TypeInfo<Fire>& t);

    engine::Ref<engine::SceneObject> fireObj;  // the flames
    float timeBetweenFire = 4.0f;              // seconds off
    float timeToFire = 2.0f;                   // seconds on
    float timer = 0.0f;                        // seconds to the next switch
    int state = kFlamesOff;

    void onFirstFrame() override;
    // Counts down in game time: a stopped clock holds the flames as they are.
    void onFrame() override;
    void Init() override {}
    void Respawn() override {}

private:
    void SetFlames(bool on);
};

}  // namespace BrumelGame

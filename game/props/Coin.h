#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "framework/sound/AudioClipAttribute.h"

namespace BrumelGame {

// A coin on the track or dropped by a fallen runner. A living runner tagged "Player" that
// enters its trigger takes it: the coin's object switches off (a pooled coin goes back to the
// pool with it). Only the race controller's player gains by it: `sfx` plays and the level's
// gold grows by one; a CPU runner just removes the coin. A runner with no life left, or a
// "Player" collider that belongs to no runner, leaves it in place.
class Coin : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Coin", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Coin>& t);

    BrumelGameEngine::AudioClipAttribute sfx;

    void onTriggerEntered(engine::Collider& other) override;
};

}  // namespace BrumelGame

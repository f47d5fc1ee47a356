#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/sound/AudioClipAttribute.h"

namespace BrumelGame {

// The end of a race track, inside the finish chunk. A runner tagged "Player" that enters its
// trigger wins the level (with confetti), as does one that bumps into it. The game manager
// ignores every end after the first, so crossing twice ends the level once.
class FinishLine : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::FinishLine", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<FinishLine>& t);

    // Particle objects switched on at the crossing; elements 0 and 1 are used.
    std::vector<engine::Ref<engine::SceneObject>> confetti;
    BrumelGameEngine::AudioClipAttribute endSFX;

    void onTriggerEntered(engine::Collider& other) override;
    void onContactBegan(const engine::Contact& contact) override;

private:
    void Finish(bool withConfetti);
};

}  // namespace BrumelGame

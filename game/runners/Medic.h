#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// A pick-up that refills a hurt runner's life once, then stays off for the rest of the level.
// A runner at full life walks over it and leaves it in place.
class Medic : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Medic", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Medic>&) {}

    void onTriggerEntered(engine::Collider& other) override;
};

}  // namespace BrumelGame

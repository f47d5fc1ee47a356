#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Marks a runner's aim marker (a child object); the player's runner turns it towards its aim.
class Target : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Target", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Target>&) {}
};

}  // namespace BrumelGame

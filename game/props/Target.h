#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGame {

// Marks an object that designers aim things at; it has no logic of its own.
class Target : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::Target", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Target>&) {}
};

}  // namespace BrumelGame

#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// Base of the level props that are put back into their start state when a race is prepared
// (Init) and when it goes on after the player was revived (Respawn). The race controller calls
// both on the objects registered with it, in registration order; each prop decides what they
// mean for it.
class LevelObjectBase : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::LevelObjectBase", engine::Behaviour)
public:
    // Pushes the object's own 2D body with `force` (mass * distance / s^2) for the next
    // physics step; does nothing when the object has no 2D body.
    virtual void Bump(glm::vec2 force);
    virtual void Init() = 0;
    virtual void Respawn() = 0;

    // Empty here; subclasses that override it call this first.
    void onFirstFrame() override {}
};

// Makes the level object types known to files by name (the abstract base too, so that
// references of the form "/Path#BrumelGameEngine::LevelObjectBase" resolve).
void registerLevelTypes();

}  // namespace BrumelGameEngine

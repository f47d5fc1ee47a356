#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "framework/core/Callbacks.h"

// Flies its object from startPosition to endPosition: a short burst away from the target,
// with some spread, then a homing curve at constant speed. Speeds and the arrival distance are
// scaled by the screen factor k = screen height / 1000, so the path looks the same on every
// screen. A move takes at most about 2 real seconds, whatever the time scale. The coin effects
// of the header and of the end screen use it.
class MoveObjectUITo : public engine::Behaviour {
    ENGINE_TYPE("MoveObjectUITo", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<MoveObjectUITo>& t);

    // World positions. The start's z is replaced by the end's when the move starts.
    glm::vec3 startPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 endPosition{13.0f, -18.0f, 0.0f};
    // Homing speed and first-step speed, world units per second before screen scaling.
    float moveSpeed = 2.0f;
    float startForce = 5.0f;
    // Unit direction towards the end, rewritten at every step.
    glm::vec3 direction{0.0f};
    // Spread of the first step's direction.
    float randomizeStart = 0.5f;
    // Arrival distance before screen scaling.
    float precisionEnd = 0.5f;
    // Deactivate the object on arrival (a pooled clone goes back to the pool).
    bool inactiveWhenEnd = true;
    bool _isMoving = false;
    // Run on arrival. Set by code.
    BrumelGameEngine::Action callback;

    bool isMoving() const { return _isMoving; }

    // The move, for the caller to start as a routine on a behaviour of its own (the header
    // starts it on itself). Started on this object, it would stop when the object is
    // deactivated instead of arriving with the callback. If this object is destroyed during the
    // move, the move just ends.
    virtual engine::Routine MoveTo();

private:
    static engine::Routine move(engine::Ref<MoveObjectUITo> self);
    void arrive();
};

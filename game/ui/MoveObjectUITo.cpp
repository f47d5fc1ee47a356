#include "game/ui/MoveObjectUITo.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace {

// The move's total time, real seconds, and the longest step: a long frame (a hitch, a load)
// must not throw the object far off its curve.
constexpr float kTimeBudget = 2.0f;
constexpr float kLongestStep = 0.05f;
// Speeds and distances are tuned for a 1000-pixel-high screen and scale with the height.
constexpr float kReferenceScreenHeight = 1000.0f;

// Rescales `v` to `length`; a zero vector stays zero rather than becoming NaN.
glm::vec3 withLength(glm::vec3 v, float length) {
    const float current = glm::length(v);
    return current > 0.0f ? v * (length / current) : glm::vec3(0.0f);
}

}  // namespace

void MoveObjectUITo::describe(engine::TypeInfo<MoveObjectUITo>& t) {
    t.field("startPosition", &MoveObjectUITo::startPosition)
        .field("endPosition", &MoveObjectUITo::endPosition)
        .field("moveSpeed", &MoveObjectUITo::moveSpeed)
        .field("startForce", &MoveObjectUITo::startForce)
        .field("direction", &MoveObjectUITo::direction, engine::Usage::Runtime)
        .field("randomizeStart", &MoveObjectUITo::randomizeStart)
        .field("precisionEnd", &MoveObjectUITo::precisionEnd)
        .field("inactiveWhenEnd", &MoveObjectUITo::inactiveWhenEnd)
        .field("_isMoving", &MoveObjectUITo::_isMoving, engine::Usage::Runtime);
}

engine::Routine MoveObjectUITo::MoveTo() {
    return move(engine::Ref<MoveObjectUITo>(this));
}

engine::Routine MoveObjectUITo::move(engine::Ref<MoveObjectUITo> self) {
    const float screenFactor =
        static_cast<float>(engine::Screen::height()) / kReferenceScreenHeight;
    MoveObjectUITo* mover = self.get();
    if (!mover)
        co_return;
    const float homingSpeed = mover->moveSpeed * screenFactor;
    mover->_isMoving = true;
    mover->startPosition.z = mover->endPosition.z;
    mover->transform().setPosition(mover->startPosition);
    mover->direction = mover->endPosition - mover->startPosition;

    // First shoot away from the target, with some spread.
    const glm::vec3 away = -mover->direction;
    const float spread = mover->randomizeStart;
    const float x = engine::Random::range(away.x - spread, away.x + spread);
    const float y = engine::Random::range(away.y - spread, away.y + spread);
    glm::vec3 velocity = withLength({x, y, 0.0f}, mover->startForce * screenFactor);
    mover->direction = withLength(velocity, 1.0f);

    float budget = kTimeBudget;
    while (glm::distance(mover->transform().position(), mover->endPosition) >
               mover->precisionEnd * screenFactor &&
           mover->sceneObject().activeInHierarchy() && budget > 0.0f) {
        const float step = std::min(engine::Time::unscaledDeltaTime(), kLongestStep);
        mover->transform().setPosition(mover->transform().position() + velocity * step);
        co_await engine::nextFrame();
        mover = self.get();
        if (!mover)
            co_return;
        const glm::vec3 position = mover->transform().position();
        mover->direction = withLength(mover->endPosition - position, 1.0f);
        velocity = withLength(velocity + mover->direction * homingSpeed, homingSpeed);
        budget -= step;
    }
    mover->arrive();
}

void MoveObjectUITo::arrive() {
    transform().setPosition(endPosition);
    _isMoving = false;
    if (inactiveWhenEnd)
        sceneObject().setActive(false);
    if (callback)
        callback();
}

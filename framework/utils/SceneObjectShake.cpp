/*
 * Jitters an object around its recorded position for a set time. Shake only stores the switch and
 * the timer; onFrame counts down, draws fresh offsets from initialPosition so that they never add
 * up, and restores that position at the end.
 */
#include "framework/utils/SceneObjectShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace BrumelGameEngine::Utility {

void SceneObjectShake::describe(engine::TypeInfo<SceneObjectShake>& t) {
    using engine::Usage;
    t.field("shakeForce", &SceneObjectShake::shakeForce)
        .field("isShaken", &SceneObjectShake::isShaken)
        .field("timerShake", &SceneObjectShake::timerShake)
        .field("wantedXAxis", &SceneObjectShake::wantedXAxis, Usage::Runtime)
        .field("wantedYAxis", &SceneObjectShake::wantedYAxis, Usage::Runtime)
        .field("initialPosition", &SceneObjectShake::initialPosition, Usage::Runtime)
        .method("Shake", static_cast<void (SceneObjectShake::*)(float)>(&SceneObjectShake::Shake));
}

void SceneObjectShake::Shake(bool shake, float time) {
    isShaken = shake;
    // With a time of 0 the next onFrame still draws offsets, then puts the object back within the
    // same frame.
    timerShake = time;
}

void SceneObjectShake::Shake(float time) {
    Shake(true, time);
}

void SceneObjectShake::onFirstFrame() {
    initialPosition = transform().position();
}

void SceneObjectShake::onFrame() {
    if (!isShaken)
        return;
    timerShake -= engine::Time::deltaTime();
    // x is drawn before y: the shared generator's order keeps replays stable.
    wantedXAxis = initialPosition.x + engine::Random::range(-shakeForce, shakeForce);
    wantedYAxis = initialPosition.y + engine::Random::range(-shakeForce, shakeForce);
    // z is read from the live position, so other movement along z survives while shaking; the
    // restore below resets z as well.
    transform().setPosition({wantedXAxis, wantedYAxis, transform().position().z});
    if (timerShake <= 0.0f) {
        isShaken = false;
        transform().setPosition(initialPosition);
    }
}

}  // namespace BrumelGameEngine::Utility

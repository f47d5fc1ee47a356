/*
 * Moves a camera object toward a target plus an offset. Each FollowStep works out a wanted place
 * per axis, adds the shake to it, and covers part of the distance by damping; drift, z pull-back
 * and optional limits then shape the final position. Setters such as Shake and InstantPosition
 * leave state that a later step consumes, and the step in turn updates the timer and the reached
 * flag. The order inside the step matters, since each stage works on the result of the one before.
 */
#include "framework/utils/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace BrumelGameEngine::Utils {

namespace {

// Linear interpolation with the factor held in [0, 1], so a long step never overshoots.
float dampedLerp(float from, float to, float factor) {
    // For example, from 0 to 10 with factor 0.06 gives 0.6, and a factor of 1 or more lands
    // exactly on 10.
    return from + (to - from) * std::clamp(factor, 0.0f, 1.0f);
}

// The wanted coordinate on one axis. Refusing to go back only makes sense along a positive
// direction; along a negative one the game never settled a meaning, and the camera aims at 0.
float wantedOnAxis(float targetPlace, float current, float direction, bool doNotGoBack) {
    // A direction of 0 means no travel on this axis, so the camera follows both ways there even
    // with doNotGoBack.
    if (!doNotGoBack || direction == 0.0f)
        return targetPlace;
    // With the camera at 12 and the target place at 9, the camera stays at 12; it moves again once
    // the target place passes 12.
    if (direction > 0.0f)
        return targetPlace >= current ? targetPlace : current;
    return 0.0f;
}

// How far the target is ahead on one axis, as the pull-back sees it.
float lagOnAxis(float targetPlace, float current, float direction, bool doNotGoBack) {
    if (!doNotGoBack)
        return targetPlace - current;
    // With doNotGoBack only a target ahead along a positive direction counts as lag. Otherwise the
    // result is signed, and the caller's squaring drops the sign.
    return direction > 0.0f && targetPlace > current ? targetPlace - current : 0.0f;
}

// Limits as the editor gives them; a reversed pair must not be undefined behaviour.
float clampInto(float value, float low, float high) {
    // The low limit is tested first. With low 10 and high 5, a value of 7 gives 10 and 12 gives 5,
    // whereas std::clamp requires low not to exceed high.
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

}  // namespace

void FollowCamera::describe(engine::TypeInfo<FollowCamera>& t) {
    using engine::Usage;
    t.field("target", &FollowCamera::target)
        .field("yAxis", &FollowCamera::yAxis)
        .field("xAxis", &FollowCamera::xAxis)
        .field("zAxis", &FollowCamera::zAxis)
        .field("zAxisExtra", &FollowCamera::zAxisExtra)
        .field("zAxisDeltaMax", &FollowCamera::zAxisDeltaMax)
        .field("movementDamping", &FollowCamera::movementDamping, engine::FieldHints{.unit = "/s"})
        .field("useLookAt", &FollowCamera::useLookAt)
        .field("instantPosition", &FollowCamera::instantPosition, Usage::Runtime)
        .field("useZOffsetIncreaseBySpeed", &FollowCamera::useZOffsetIncreaseBySpeed)
        .field("shakeForce", &FollowCamera::shakeForce)
        .field("isShaken", &FollowCamera::isShaken, Usage::Runtime)
        .field("timerShake", &FollowCamera::timerShake, Usage::Runtime)
        .field("doNotGoBack", &FollowCamera::doNotGoBack)
        .field("moveDirection", &FollowCamera::moveDirection)
        .field("autoMove", &FollowCamera::autoMove)
        .field("autoMoveSpeed", &FollowCamera::autoMoveSpeed)
        .field("followByTag", &FollowCamera::followByTag)
        .field("freezeXAxis", &FollowCamera::freezeXAxis)
        .field("freezeYAxis", &FollowCamera::freezeYAxis)
        .field("_haveReachTarget", &FollowCamera::_haveReachTarget, Usage::Runtime)
        .method("SetTarget", &FollowCamera::SetTarget)
        .method("SetZAxisExtra", &FollowCamera::SetZAxisExtra)
        .method("InstantPosition", &FollowCamera::InstantPosition)
        .method("Shake", static_cast<void (FollowCamera::*)(float)>(&FollowCamera::Shake));
}

void FollowCamera::SetTarget(engine::Ref<engine::SceneObject> newTarget) {
    target = newTarget;
    _haveReachTarget = false;
}

void FollowCamera::SetZAxisExtra(float zAxis) {
    zAxisExtra = zAxis;
}

void FollowCamera::InstantPosition() {
    // Set even without a target, so the jump waits for the first step that has one.
    instantPosition = true;
    if (engine::SceneObject* followed = target.get())
        transform().setPosition(offsetPlace(followed->transform().position()));
}

void FollowCamera::Shake(bool shake, float time) {
    isShaken = shake;
    timerShake = time;
}

void FollowCamera::Shake(float time) {
    Shake(true, time);
}

void FollowCamera::onFirstFrame() {
    if (followByTag == "none")
        return;
    // A tag that finds no object leaves the present target in place.
    if (engine::SceneObject* tagged = engine::World::current().findWithTag(followByTag)) {
        target = tagged;
        _haveReachTarget = false;
    }
}

void FollowCamera::onDisabled() {
    if (sceneObject().name() == "Lave")
        engine::log("Desactivate");
}

glm::vec3 FollowCamera::offsetPlace(glm::vec3 targetPosition) const {
    return {targetPosition.x + xAxis, targetPosition.y + yAxis,
            targetPosition.z + zAxis + zAxisExtra};
}

void FollowCamera::FollowStep(float elapsed, const FollowClamp* clamp) {
    engine::SceneObject* followed = target.get();
    if (!followed)
        return;
    const glm::vec3 targetPosition = followed->transform().position();
    const glm::vec3 current = transform().position();
    const glm::vec3 aimed = offsetPlace(targetPosition);

    // A pending jump takes up the whole step: damping, shake, limits and look-at are all skipped,
    // and the flag is cleared so that the next step follows normally.
    if (instantPosition) {
        transform().setPosition(aimed);
        instantPosition = false;
        return;
    }

    float wantedX = 0.0f;
    float wantedY = 0.0f;
    if (!freezeXAxis)
        wantedX = wantedOnAxis(aimed.x, current.x, moveDirection.x, doNotGoBack);
    if (!freezeYAxis)
        wantedY = wantedOnAxis(aimed.y, current.y, moveDirection.y, doNotGoBack);

    if (isShaken) {
        timerShake -= elapsed;
        // The test is strict, so a timer that lands on exactly 0 still shakes in the following
        // step.
        if (timerShake < 0.0f)
            isShaken = false;  // this step still shakes
        // Two separate draws, x first: the shared generator's order keeps replays stable.
        const float dx = engine::Random::range(-shakeForce, shakeForce);
        const float dy = engine::Random::range(-shakeForce, shakeForce);
        wantedX += dx;
        wantedY += dy;
    }

    // Fraction of the remaining distance covered in this step: a damping of 3 over 0.02 s gives
    // 0.06. From a third of a second upward the factor is held at 1 and the camera arrives at
    // once.
    const float approach = movementDamping * elapsed;
    float newY = freezeYAxis ? current.y : dampedLerp(current.y, wantedY, approach);
    float newX = freezeXAxis ? current.x : dampedLerp(current.x, wantedX, approach);

    if (autoMove) {
        // Added after the damping, so the drift is not bounded by the wanted place. With speed
        // 1.5, damping 3 and 0.02 s it is 0.09 units per unit of moveDirection.
        const float drift = autoMoveSpeed * movementDamping * elapsed;
        newX += moveDirection.x * drift;
        newY += moveDirection.y * drift;
    }

    float wantedZ = aimed.z;
    if (useZOffsetIncreaseBySpeed) {
        const float lagX = lagOnAxis(aimed.x, current.x, moveDirection.x, doNotGoBack);
        const float lagY = lagOnAxis(aimed.y, current.y, moveDirection.y, doNotGoBack);
        // The pull-back grows with the square of the lag up to the cap. With a cap of 30, lags of
        // 10 and 5 give 125 / 5 = 25, while 20 and 0 give 80, held to 30.
        const float pullBack =
            std::clamp((lagX * lagX + lagY * lagY) / 5.0f, 0.0f, std::abs(zAxisDeltaMax));
        wantedZ -= pullBack;
    }
    float newZ = dampedLerp(current.z, wantedZ, approach);

    if (clamp) {
        // The limits act on the final position, after damping and drift, so neither can carry the
        // camera past them. x has no limits.
        newZ = clampInto(newZ, clamp->minZ, clamp->maxZ);
        newY = clampInto(newY, clamp->minY, clamp->maxY);
    }

    const glm::vec3 placed{newX, newY, newZ};
    transform().setPosition(placed);
    if (useLookAt)
        transform().lookAt(targetPosition);

    // Measured against the unclamped wanted place, shake included.
    const glm::vec3 miss = placed - glm::vec3(wantedX, wantedY, wantedZ);
    // Squared length against 1 squared, which spares a square root; a miss of exactly 1 unit does
    // not count as reached.
    _haveReachTarget = miss.x * miss.x + miss.y * miss.y + miss.z * miss.z < 1.0f;
}

}  // namespace BrumelGameEngine::Utils

#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine::Utils {

// World y and z limits a follow step may be held inside.
struct FollowClamp {
    float minY;
    float maxY;
    float minZ;
    float maxZ;
};

// The chase camera's shared core: keeps its object at an offset from a target, approaching
// the wanted place with exponential damping, optionally refusing to move back, pulling back
// along z while the target runs ahead, and shaking. The concrete cameras decide when a step
// runs and whether it is clamped; the step itself lives here once.
//
// Not loadable on its own (no public constructor): files name one of the concrete cameras.
class FollowCamera : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::Utils::FollowCamera", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<FollowCamera>& t);

    engine::Ref<engine::SceneObject> target;  // followed by its world position
    float yAxis = 5.0f;                       // offset above the target
    float xAxis = 5.0f;                       // offset along x
    float zAxis = -90.0f;                     // offset along z; negative is behind
    float zAxisExtra = 0.0f;                  // set through SetZAxisExtra
    float zAxisDeltaMax = -30.0f;             // its absolute value caps the pull-back
    float movementDamping = 3.0f;             // approach rate, per second
    bool useLookAt = true;                    // face the target after each move
    bool instantPosition = false;             // state: jump on the next step
    bool useZOffsetIncreaseBySpeed = true;    // pull back while the target is ahead
    float shakeForce = 2.0f;                  // largest shake offset
    bool isShaken = false;                    // state
    float timerShake = 0.0f;                  // state: remaining shake, seconds
    bool doNotGoBack = false;                 // never move back along a positive direction
    glm::vec3 moveDirection{0.0f};            // direction of travel; x and y are used
    bool autoMove = false;                    // drift along moveDirection on its own
    float autoMoveSpeed = 1.5f;
    std::string followByTag = "none";  // tag searched before the first frame; "none": no search
    bool freezeXAxis = false;          // leave the camera's x unchanged
    bool freezeYAxis = false;
    bool _haveReachTarget = false;  // state, read through haveReachTarget()

    // True when the last step ended within 1 unit of the wanted place.
    bool haveReachTarget() const { return _haveReachTarget; }

    void SetTarget(engine::Ref<engine::SceneObject> newTarget);
    void SetZAxisExtra(float zAxis);
    // Places the camera at the target's offset at once (when there is a target) and makes
    // the next step jump there too.
    void InstantPosition();
    void Shake(bool shake, float time);
    void Shake(float time);

    void onFirstFrame() override;
    void onDisabled() override;

protected:
    FollowCamera() = default;

    // One follow step over `elapsed` seconds; with `clamp`, the new world y and z are held
    // inside its limits. Does nothing without a target.
    void FollowStep(float elapsed, const FollowClamp* clamp);

private:
    glm::vec3 offsetPlace(glm::vec3 targetPosition) const;
};

}  // namespace BrumelGameEngine::Utils

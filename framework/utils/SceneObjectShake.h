#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine::Utility {

// Shakes its scene object in place: while shaking, x and y jump around the position recorded
// before the first frame, with no damping; when the time runs out the object goes back to that
// position exactly.
class SceneObjectShake : public engine::Behaviour {
    ENGINE_TYPE("BrumelGameEngine::Utility::SceneObjectShake", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<SceneObjectShake>& t);

    float shakeForce = 2.0f;  // largest offset from the recorded position
    bool isShaken = false;
    float timerShake = 0.0f;          // remaining shake, seconds
    float wantedXAxis = 0.0f;         // the last shaken x
    float wantedYAxis = 0.0f;         // the last shaken y
    glm::vec3 initialPosition{0.0f};  // world position, recorded before the first frame

    void Shake(bool shake, float time);
    void Shake(float time);

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace BrumelGameEngine::Utility

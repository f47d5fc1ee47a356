#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Body.h"

// A free camera pushed through its physics body by the "Horizontal" and "Vertical" axes,
// along its own right and forward directions.
class CameraMove : public engine::Behaviour {
    ENGINE_TYPE("CameraMove", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<CameraMove>& t);

    float m_MovementForce = 0.0f;
    engine::Ref<engine::Body> m_RigidBody;  // the body on the same object, found at first frame

    // The input as a push (x right, z forward): a unit direction scaled by the square of the
    // stick's deflection, so small deflections move gently and diagonals are no faster.
    static glm::vec3 shapeInput(float horizontal, float vertical);

    void onFirstFrame() override;
    void onFrame() override;
};

/*
 * Reads two input axes each frame, shapes them into a push and applies it to the body found at the
 * first frame.
 */
#include "game/props/CameraMove.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

void CameraMove::describe(engine::TypeInfo<CameraMove>& t) {
    t.field("m_MovementForce", &CameraMove::m_MovementForce)
        .field("m_RigidBody", &CameraMove::m_RigidBody, engine::Usage::Runtime);
}

glm::vec3 CameraMove::shapeInput(float horizontal, float vertical) {
    const glm::vec3 input{horizontal, 0.0f, vertical};
    const float deflection = glm::length(input);
    // A centred stick has no direction, and dividing by its length would give NaN.
    if (deflection == 0.0f)
        return input;
    // Capped before squaring: input (1, 1) has length 1.41 and gives about (0.71, 0.71), while
    // (0.5, 0) gives 0.25.
    const float strength = std::min(1.0f, deflection);
    return input / deflection * (strength * strength);
}

void CameraMove::onFirstFrame() {
    m_RigidBody = getComponent<engine::Body>();
    if (!m_RigidBody)
        engine::logError("CameraMove on " + sceneObject().path() +
                         " needs an engine::Body on the same object; it will not move");
}

void CameraMove::onFrame() {
    engine::Body* body = m_RigidBody.get();
    if (!body)
        return;
    const glm::vec3 push =
        shapeInput(engine::input::axis("Horizontal"), engine::input::axis("Vertical"));
    // Forward includes the camera's pitch, so pushing ahead while looking down also moves it down.
    body->addForce(transform().forward() * push.z * m_MovementForce);
    body->addForce(transform().right() * push.x * m_MovementForce);
}

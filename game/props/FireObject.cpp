/*
 * Polls the pointer each frame and, on a press, clones the template, places and pushes the clone,
 * then starts a routine that removes it. Each clone has its own routine, so several can be alive
 * at once.
 */
#include "game/props/FireObject.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/scene/Instantiate.h"

void FireObject::describe(engine::TypeInfo<FireObject>& t) {
    t.field("m_Object", &FireObject::m_Object).field("m_Force", &FireObject::m_Force);
}

void FireObject::onFrame() {
    if (!engine::input::pointerWentDown())
        return;
    if (!m_Object) {
        engine::logError("FireObject " + sceneObject().name() + ": no m_Object to launch");
        return;
    }
    const glm::vec3 forward = transform().forward();
    engine::SceneObject& clone = engine::instantiate(*m_Object);
    clone.transform().setPosition(transform().position() + forward);
    // A template without a body still appears, but nothing pushes it.
    if (engine::Body* body = clone.getComponent<engine::Body>())
        body->addForce(forward * m_Force, engine::ForceMode::Force);
    startRoutine(DestroyLater(&clone));
}

engine::Routine FireObject::DestroyLater(engine::Ref<engine::SceneObject> clone) {
    co_await engine::seconds(kCloneLifetime);
    // Something else may have destroyed the clone during the wait; the reference then reads null.
    if (engine::SceneObject* launched = clone.get())
        engine::destroy(*launched);
}

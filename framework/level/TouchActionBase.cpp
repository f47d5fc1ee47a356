/*
 * Exposes the touch action's settings and methods by name, and forwards touches from the
 * subclasses to applyTouch together with this object's events and one-shot state.
 */
#include "framework/level/TouchActionBase.h"

#include "engine/core/SceneObject.h"

namespace BrumelGameEngine {

void TouchActionBase::describe(engine::TypeInfo<TouchActionBase>& t) {
    t.field("actions", &TouchActionBase::actions)
        .field("tagToTest", &TouchActionBase::tagToTest)
        .field("oneShotAction", &TouchActionBase::oneShotAction)
        .field("_triggered", &TouchActionBase::_triggered, engine::Usage::Shown)
        .field("actionsOut", &TouchActionBase::actionsOut)
        .field("actionsStay", &TouchActionBase::actionsStay)
        .field("touchFrom", &TouchActionBase::touchFrom)
        .method("ModifyOneShotAction", &TouchActionBase::ModifyOneShotAction)
        .method("ModifyTriggered", &TouchActionBase::ModifyTriggered)
        .method("Reset", &TouchActionBase::Reset)
        .method("Init", &TouchActionBase::Init)
        .method("Respawn", &TouchActionBase::Respawn);
}

void TouchActionBase::touch(TouchKind kind, TouchPhase phase, const engine::SceneObject* other) {
    if (!other)
        return;
    // The values are matched by position, so their order must follow the members of the settings
    // type. With oneShotAction on, the first matching entry sets the triggered flag and runs
    // `actions`; a second entry stops at that flag, while leaving still runs `actionsOut`.
    applyTouch({actions, actionsOut, actionsStay, tagToTest, oneShotAction, _triggered, touchFrom},
               kind, phase, *other);
}

}  // namespace BrumelGameEngine

#include "framework/level/ActionOnTrigger2D.h"

#include "engine/physics2d/Collider2D.h"

namespace BrumelGameEngine {

void ActionOnTrigger2D::describe(engine::TypeInfo<ActionOnTrigger2D>& t) {
    t.field("actions", &ActionOnTrigger2D::actions)
        .field("tagToTest", &ActionOnTrigger2D::tagToTest)
        .field("oneShotAction", &ActionOnTrigger2D::oneShotAction)
        .field("_triggered", &ActionOnTrigger2D::_triggered, engine::Usage::Shown)
        .field("actionsOut", &ActionOnTrigger2D::actionsOut)
        .field("actionsStay", &ActionOnTrigger2D::actionsStay)
        .field("touchFrom", &ActionOnTrigger2D::touchFrom)
        .method("ModifyOneShotAction", &ActionOnTrigger2D::ModifyOneShotAction)
        .method("ModifyTriggered", &ActionOnTrigger2D::ModifyTriggered)
        .method("Reset", &ActionOnTrigger2D::Reset)
        .method("Init", &ActionOnTrigger2D::Init)
        .method("Respawn", &ActionOnTrigger2D::Respawn);
}

void ActionOnTrigger2D::onTrigger2DEntered(engine::Collider2D& other) {
    touch(TouchKind::Trigger, TouchPhase::Entered, &other);
}
void ActionOnTrigger2D::onTrigger2DLeft(engine::Collider2D& other) {
    touch(TouchKind::Trigger, TouchPhase::Left, &other);
}
void ActionOnTrigger2D::onTrigger2DStayed(engine::Collider2D& other) {
    touch(TouchKind::Trigger, TouchPhase::Stayed, &other);
}
void ActionOnTrigger2D::onContact2DBegan(const engine::Contact2D& contact) {
    touch(TouchKind::Contact, TouchPhase::Entered, contact.collider);
}
void ActionOnTrigger2D::onContact2DEnded(const engine::Contact2D& contact) {
    touch(TouchKind::Contact, TouchPhase::Left, contact.collider);
}
void ActionOnTrigger2D::onContact2DStayed(const engine::Contact2D& contact) {
    touch(TouchKind::Contact, TouchPhase::Stayed, contact.collider);
}

void ActionOnTrigger2D::Reset() {
    _triggered = false;
}

void ActionOnTrigger2D::touch(TouchKind kind, TouchPhase phase, const engine::Collider2D* other) {
    if (!other)
        return;
    applyTouch({actions, actionsOut, actionsStay, tagToTest, oneShotAction, _triggered, touchFrom},
               kind, phase, other->sceneObject());
}

}  // namespace BrumelGameEngine

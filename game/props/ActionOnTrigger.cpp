#include "game/props/ActionOnTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"

namespace BrumelGame {

using BrumelGameEngine::TouchKind;
using BrumelGameEngine::TouchPhase;

void ActionOnTrigger::describe(engine::TypeInfo<ActionOnTrigger>& t) {
    t.field("actions", &ActionOnTrigger::actions)
        .field("tagToTest", &ActionOnTrigger::tagToTest)
        .field("oneShotAction", &ActionOnTrigger::oneShotAction)
        .field("_triggered", &ActionOnTrigger::_triggered, engine::Usage::Shown)
        .field("actionsOut", &ActionOnTrigger::actionsOut)
        .field("actionsStay", &ActionOnTrigger::actionsStay)
        .field("touchFrom", &ActionOnTrigger::touchFrom)
        .method("ModifyOneShotAction", &ActionOnTrigger::ModifyOneShotAction)
        .method("ModifyTriggered", &ActionOnTrigger::ModifyTriggered)
        .method("Reset", &ActionOnTrigger::Reset)
        .method("Init", &ActionOnTrigger::Init)
        .method("Respawn", &ActionOnTrigger::Respawn);
}

void ActionOnTrigger::onTriggerEntered(engine::Collider& other) {
    touch(TouchKind::Trigger, TouchPhase::Entered, &other);
}
void ActionOnTrigger::onTriggerLeft(engine::Collider& other) {
    touch(TouchKind::Trigger, TouchPhase::Left, &other);
}
void ActionOnTrigger::onTriggerStayed(engine::Collider& other) {
    touch(TouchKind::Trigger, TouchPhase::Stayed, &other);
}
void ActionOnTrigger::onContactBegan(const engine::Contact& contact) {
    touch(TouchKind::Contact, TouchPhase::Entered, contact.collider);
}
void ActionOnTrigger::onContactEnded(const engine::Contact& contact) {
    touch(TouchKind::Contact, TouchPhase::Left, contact.collider);
}
void ActionOnTrigger::onContactStayed(const engine::Contact& contact) {
    touch(TouchKind::Contact, TouchPhase::Stayed, contact.collider);
}

void ActionOnTrigger::Reset() {
    _triggered = false;
}

void ActionOnTrigger::touch(TouchKind kind, TouchPhase phase, const engine::Collider* other) {
    if (!other)
        return;
    BrumelGameEngine::applyTouch(
        {actions, actionsOut, actionsStay, tagToTest, oneShotAction, _triggered, touchFrom}, kind,
        phase, other->sceneObject());
}

}  // namespace BrumelGame

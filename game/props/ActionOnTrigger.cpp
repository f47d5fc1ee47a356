/*
 * Turns six physics callbacks into one call of the base class's touch, which gets the kind, the
 * phase and the other object. Triggers and solid contacts stay distinguishable by kind alone.
 */
#include "game/props/ActionOnTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"

namespace BrumelGame {

using BrumelGameEngine::TouchKind;
using BrumelGameEngine::TouchPhase;

void ActionOnTrigger::onTriggerEntered(engine::Collider& other) {
    touch3D(TouchKind::Trigger, TouchPhase::Entered, &other);
}
void ActionOnTrigger::onTriggerLeft(engine::Collider& other) {
    touch3D(TouchKind::Trigger, TouchPhase::Left, &other);
}
void ActionOnTrigger::onTriggerStayed(engine::Collider& other) {
    touch3D(TouchKind::Trigger, TouchPhase::Stayed, &other);
}
// A contact carries its collider as a pointer, which is passed on unchecked because touch3D
// handles null.
void ActionOnTrigger::onContactBegan(const engine::Contact& contact) {
    touch3D(TouchKind::Contact, TouchPhase::Entered, contact.collider);
}
void ActionOnTrigger::onContactEnded(const engine::Contact& contact) {
    touch3D(TouchKind::Contact, TouchPhase::Left, contact.collider);
}
void ActionOnTrigger::onContactStayed(const engine::Contact& contact) {
    touch3D(TouchKind::Contact, TouchPhase::Stayed, contact.collider);
}

// A null collider still reports the touch, with a null object, so the phase is not lost.
void ActionOnTrigger::touch3D(TouchKind kind, TouchPhase phase, const engine::Collider* other) {
    touch(kind, phase, other ? &other->sceneObject() : nullptr);
}

}  // namespace BrumelGame

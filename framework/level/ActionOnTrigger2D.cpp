/*
 * Translates the 2D physics hooks into the shared touch rules. Each hook picks a kind (trigger
 * overlap or solid contact) and a phase, and touch2D swaps the collider for its scene object
 * before handing over to touch().
 */
#include "framework/level/ActionOnTrigger2D.h"

#include "engine/physics2d/Collider2D.h"

namespace BrumelGameEngine {

void ActionOnTrigger2D::onTrigger2DEntered(engine::Collider2D& other) {
    touch2D(TouchKind::Trigger, TouchPhase::Entered, &other);
}
void ActionOnTrigger2D::onTrigger2DLeft(engine::Collider2D& other) {
    touch2D(TouchKind::Trigger, TouchPhase::Left, &other);
}
void ActionOnTrigger2D::onTrigger2DStayed(engine::Collider2D& other) {
    touch2D(TouchKind::Trigger, TouchPhase::Stayed, &other);
}
// Contacts carry their collider as a pointer, which may be null, whereas the trigger hooks pass a
// reference.
void ActionOnTrigger2D::onContact2DBegan(const engine::Contact2D& contact) {
    touch2D(TouchKind::Contact, TouchPhase::Entered, contact.collider);
}
void ActionOnTrigger2D::onContact2DEnded(const engine::Contact2D& contact) {
    touch2D(TouchKind::Contact, TouchPhase::Left, contact.collider);
}
void ActionOnTrigger2D::onContact2DStayed(const engine::Contact2D& contact) {
    touch2D(TouchKind::Contact, TouchPhase::Stayed, contact.collider);
}

// A null collider is passed on as a null object, which touch() ignores.
void ActionOnTrigger2D::touch2D(TouchKind kind, TouchPhase phase, const engine::Collider2D* other) {
    touch(kind, phase, other ? &other->sceneObject() : nullptr);
}

}  // namespace BrumelGameEngine

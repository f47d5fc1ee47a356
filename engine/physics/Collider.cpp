/*
 * Keeps a collider's place in the physics world in step with its enabled state: enabling adds it,
 * disabling or destruction removes it, and a setter that really changes a value has it rebuilt.
 * While world_ is null, a setter only stores the value for a later build.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // A world torn down without hooks: release the shape if its physics world still runs.
    if (world_ && world_ == PhysicsWorld::ofCurrentWorld())
        world_->removeCollider(*this);
}

void Collider::describe(TypeInfo<Collider>& t) {
    t.property("isTrigger", &Collider::isTrigger, &Collider::setTrigger)
        .property("center", &Collider::center, &Collider::setCenter, FieldHints{.unit = "m"});
}

void Collider::onEnabled() {
    PhysicsWorld::forCurrentWorld().addCollider(*this);
}

void Collider::onDisabled() {
    if (world_)
        world_->removeCollider(*this);
}

void Collider::refresh() {
    if (world_)
        world_->rebuild(*this);
}

void Collider::setTrigger(bool trigger) {
    // An equal value returns early, which spares the cost of a rebuild.
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    refresh();
}

void Collider::setCenter(glm::vec3 center) {
    if (center == center_)
        return;
    center_ = center;
    refresh();
}

}  // namespace engine

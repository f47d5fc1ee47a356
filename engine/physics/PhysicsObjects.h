#pragma once

// How the physics module's Bullet objects point back to the engine's components: each
// collision object carries its owner in the user pointer and the owner's kind in the user
// index; each shape carries its collider.

class btCollisionObject;
class btCollisionShape;

namespace engine {
class Body;
class Collider;
}  // namespace engine

namespace engine::physics::detail {

enum ObjectKind : int {
    kNoOwner = -1,
    kBodyObject = 1,      // a body's rigid body; user pointer: the Body
    kColliderObject = 2,  // a static or trigger collider's own object; user pointer: the Collider
};

void setOwner(btCollisionObject& object, Body& body);
void setOwner(btCollisionObject& object, Collider& collider);
void setOwner(btCollisionShape& shape, Collider& collider);

// The collider of `object` that `childIndex` names (a body's shape index), or nullptr.
Collider* colliderOf(const btCollisionObject* object, int childIndex);
Collider* colliderOf(const btCollisionShape* shape);
// The body that `object` belongs to: a body's own, or a collider's attached body.
Body* bodyOf(const btCollisionObject* object);
// The collider that owns `object` when it is a collider's own object.
Collider* ownerCollider(const btCollisionObject* object);

}  // namespace engine::physics::detail

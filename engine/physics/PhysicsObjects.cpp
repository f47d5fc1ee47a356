/*
 * Links Bullet's objects and shapes to the engine's bodies and colliders, and finds the owner
 * again from a contact or query result. The setOwner overloads store a pointer and, for collision
 * objects, a kind; the lookups check the kind before casting, because the user pointer itself is
 * untyped. Objects without a known kind give nullptr.
 */
#include "engine/physics/PhysicsObjects.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace engine::physics::detail {

void setOwner(btCollisionObject& object, Body& body) {
    object.setUserPointer(&body);
    object.setUserIndex(kBodyObject);
}

void setOwner(btCollisionObject& object, Collider& collider) {
    object.setUserPointer(&collider);
    object.setUserIndex(kColliderObject);
}

// A shape's owner is a collider in each case, so no kind is stored with it.
void setOwner(btCollisionShape& shape, Collider& collider) {
    shape.setUserPointer(&collider);
}

Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object)
        return nullptr;
    switch (object->getUserIndex()) {
        case kColliderObject:
            return static_cast<Collider*>(object->getUserPointer());
        case kBodyObject: {
            const auto& solids = static_cast<Body*>(object->getUserPointer())->solidColliders();
            // A single solid is used as the body's shape directly, without a compound, so
            // childIndex does not name a child and is ignored.
            if (solids.size() == 1)
                return solids.front();
            // In a compound, children are added in the order of the body's solid list, so the
            // child index is also the list index.
            if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size())
                return solids[static_cast<std::size_t>(childIndex)];
            return nullptr;
        }
        default:
            return nullptr;
    }
}

Collider* colliderOf(const btCollisionShape* shape) {
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

Body* bodyOf(const btCollisionObject* object) {
    if (!object)
        return nullptr;
    switch (object->getUserIndex()) {
        case kBodyObject:
            return static_cast<Body*>(object->getUserPointer());
        case kColliderObject:
            // Null for a static collider, which has no attached body.
            return static_cast<Collider*>(object->getUserPointer())->attachedBody();
        default:
            return nullptr;
    }
}

Collider* ownerCollider(const btCollisionObject* object) {
    if (!object || object->getUserIndex() != kColliderObject)
        return nullptr;
    return static_cast<Collider*>(object->getUserPointer());
}

}  // namespace engine::physics::detail

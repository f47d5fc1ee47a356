/*
 * Holds a body on an axle through a Bullet hinge that is in the solver only during a step:
 * attachForStep() checks the bodies, rebuilds the hinge if needed and adds it, and
 * detachAfterStep() takes it out. The hinge refers to rigid bodies it does not own, so the handles
 * it was made with are compared before it is used again.
 */
#include "engine/physics/HingeJoint.h"

#include <btBulletDynamicsCommon.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using physics::detail::toBt;

// A frame at `pivot` whose Z axis is `axis` (Bullet's hinges turn about their frames' Z).
btTransform frameAround(const btVector3& pivot, const btVector3& axis) {
    btVector3 z = axis.normalized();
    // The helper axis must not run nearly parallel to z, or the cross product shrinks towards
    // zero. For z = (1, 0, 0) the Y axis is used, giving x = (0, 0, -1) and y = (0, 1, 0).
    btVector3 x = btFabs(z.x()) < 0.9f ? btVector3(1, 0, 0).cross(z) : btVector3(0, 1, 0).cross(z);
    x.normalize();
    const btVector3 y = z.cross(x);
    // btMatrix3x3 takes its values row by row, so this order makes the three axes its columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, pivot);
}

}  // namespace

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::describe(TypeInfo<HingeJoint>& t) {
    t.field("connectedBody", &HingeJoint::connectedBody)
        .field("anchor", &HingeJoint::anchor)
        .field("axis", &HingeJoint::axis)
        .field("useLimits", &HingeJoint::useLimits)
        .field("minAngle", &HingeJoint::minAngle)
        .field("maxAngle", &HingeJoint::maxAngle)
        .field("enableCollision", &HingeJoint::enableCollision);
}

void HingeJoint::onEnabled() {
    PhysicsWorld::forCurrentWorld().addJoint(*this);
}

void HingeJoint::onDisabled() {
    if (PhysicsWorld* world = PhysicsWorld::ofCurrentWorld())
        world->removeJoint(*this);
    constraint_.reset();
    madeWithOwn_ = nullptr;
    madeWithOther_ = nullptr;
}

float HingeJoint::angle() const {
    return constraint_ ? glm::degrees(constraint_->getHingeAngle()) : 0.0f;
}

void HingeJoint::rebuild(btRigidBody& own, btRigidBody* other) {
    const Transform& t = transform();
    // A world axle keeps the frame it first took, so remaking the body elsewhere does not shift
    // it. With a second body the frame is read afresh from the object's present pose.
    if (!haveWorldFrame_ || other) {
        worldPivot_ = t.transformPoint(anchor);
        // A zero axis cannot be normalised, so local Z stands in for it.
        worldAxis_ =
            t.rotation() * (glm::length(axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 0, 1));
        haveWorldFrame_ = true;
    }
    const btTransform world = frameAround(toBt(worldPivot_), toBt(worldAxis_));
    const btTransform inOwn = own.getCenterOfMassTransform().inverse() * world;
    if (other) {
        const btTransform inOther = other->getCenterOfMassTransform().inverse() * world;
        constraint_ = std::make_unique<btHingeConstraint>(own, *other, inOwn, inOther);
    } else {
        constraint_ = std::make_unique<btHingeConstraint>(own, inOwn);
        // The world side has no body to be relative to, so its frame is given in world
        // coordinates.
        constraint_->setFrames(inOwn, world);
    }
    if (useLimits)
        constraint_->setLimit(glm::radians(minAngle), glm::radians(maxAngle));
    madeWithOwn_ = &own;
    madeWithOther_ = other;
}

void HingeJoint::attachForStep(btDiscreteDynamicsWorld& world) {
    const Body* body = sceneObject().getComponent<Body>();
    btRigidBody* own =
        body && body->isActiveAndEnabled() && body->isDynamic() ? body->handle() : nullptr;
    const Body* otherBody = connectedBody.get();
    btRigidBody* other =
        otherBody && otherBody->isActiveAndEnabled() ? otherBody->handle() : nullptr;
    // A connected body that is set but unavailable releases the joint; it does not fall back to a
    // world axle.
    if (!own || (connectedBody && !other)) {
        constraint_.reset();
        return;
    }
    // Bodies are remade when their shape or settings change; the axle follows.
    if (!constraint_ || madeWithOwn_ != own || madeWithOther_ != other)
        rebuild(*own, other);
    own->activate(true);
    // Bullet's flag asks whether to disable collisions, hence the negation.
    world.addConstraint(constraint_.get(), !enableCollision);
    attached_ = true;
}

void HingeJoint::detachAfterStep(btDiscreteDynamicsWorld& world) {
    if (attached_ && constraint_)
        world.removeConstraint(constraint_.get());
    attached_ = false;
}

}  // namespace engine

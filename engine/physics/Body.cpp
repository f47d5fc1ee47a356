/*
 * Keeps a rigid body's settings, velocities and pending forces in fields and passes them on to
 * Bullet. Setters store their value first, so it holds while no Bullet body exists; the apply
 * methods push stored values and do nothing without one. Mass and the kinematic flag go to the
 * physics world through markDirty instead. Forces and move targets are only gathered here, with a
 * flag raised for each kind, until the next step.
 */
#include "engine/physics/Body.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics::detail::toBt;
using physics::detail::toGlm;

namespace {

// A mass of 0 or less counts as 1, so addForce never scales an acceleration by zero or flips its
// direction.
float effectiveMass(float mass) {
    return mass > 0.0f ? mass : 1.0f;
}

// Bullet damps by a fraction per second: v *= (1 - d)^t; this gives v = v0 * e^(-drag * t).
float dampingOf(float drag) {
    // A drag of 2 gives 1 - e^-2, about 0.865, which leaves 13.5% of the speed after a second.
    return drag > 0.0f ? 1.0f - std::exp(-drag) : 0.0f;
}

// Gives 0 for a frozen axis and 1 for a free one, so multiplying by it drops just the frozen
// components: FreezePositionY alone yields (1, 0, 1).
btVector3 freeAxes(BodyConstraints constraints, BodyConstraints x, BodyConstraints y,
                   BodyConstraints z) {
    return {hasAll(constraints, x) ? 0.0f : 1.0f, hasAll(constraints, y) ? 0.0f : 1.0f,
            hasAll(constraints, z) ? 0.0f : 1.0f};
}

btVector3 linearFree(BodyConstraints c) {
    return freeAxes(c, BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY,
                    BodyConstraints::FreezePositionZ);
}

btVector3 angularFree(BodyConstraints c) {
    return freeAxes(c, BodyConstraints::FreezeRotationX, BodyConstraints::FreezeRotationY,
                    BodyConstraints::FreezeRotationZ);
}

}  // namespace

Body::Body() = default;

Body::~Body() {
    // A world torn down without hooks: release the body if its physics world still runs.
    if (world_ && world_ == PhysicsWorld::ofCurrentWorld())
        world_->removeBody(*this);
}

// Both velocities are bound to the stored start values, not to the setters, so writing them does
// not reach Bullet until onEnabled passes them on.
void Body::describe(TypeInfo<Body>& t) {
    t.property("mass", &Body::mass, &Body::setMass, FieldHints{.min = 0.0f, .unit = "kg"})
        .property("isKinematic", &Body::isKinematic, &Body::setKinematic)
        .property("useGravity", &Body::useGravity, &Body::setUseGravity)
        .property("constraints", &Body::constraints, &Body::setConstraints)
        .property("drag", &Body::drag, &Body::setDrag, FieldHints{.min = 0.0f, .unit = "1/s"})
        .property("angularDrag", &Body::angularDrag, &Body::setAngularDrag,
                  FieldHints{.min = 0.0f, .unit = "1/s"})
        .property("canSleep", &Body::canSleep, &Body::setCanSleep)
        .field("velocity", &Body::initialVelocity_, FieldHints{.unit = "m/s"})
        .field("angularVelocity", &Body::initialAngularVelocity_, FieldHints{.unit = "deg/s"});
}

void Body::onEnabled() {
    // The body joins the world before the velocities are set, because the setters reach Bullet
    // only when body_ exists.
    PhysicsWorld::forCurrentWorld().addBody(*this);
    setVelocity(initialVelocity_);
    setAngularVelocity(initialAngularVelocity_);
}

void Body::onDisabled() {
    if (world_)
        world_->removeBody(*this);
}

void Body::markDirty() {
    if (world_)
        world_->markDirty(*this);
}

// ---- settings ----

void Body::setMass(float mass) {
    if (mass == mass_)
        return;
    mass_ = mass;
    markDirty();
}

void Body::setKinematic(bool kinematic) {
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    markDirty();
}

void Body::setUseGravity(bool use) {
    if (use == useGravity_)
        return;
    useGravity_ = use;
    applyGravity();
    // Bullet does not move a sleeping body, so one at rest would stay in place after its gravity
    // changed.
    wakeUp();
}

void Body::setConstraints(BodyConstraints constraints) {
    if (constraints == constraints_)
        return;
    constraints_ = constraints;
    applyConstraints();
    wakeUp();
}

void Body::setDrag(float drag) {
    drag_ = drag;
    // No wake-up is needed, as damping only slows what already moves.
    applyDamping();
}

void Body::setAngularDrag(float drag) {
    angularDrag_ = drag;
    applyDamping();
}

void Body::setCanSleep(bool canSleep) {
    if (canSleep == canSleep_)
        return;
    canSleep_ = canSleep;
    applyActivation();
}

bool Body::isSleeping() const {
    return body_ && isDynamic() && !body_->isActive();
}

void Body::wakeUp() {
    // activate leaves DISABLE_DEACTIVATION in place, so waking a body does not undo canSleep being
    // off.
    if (body_ && isDynamic())
        body_->activate(true);
}

void Body::applyConstraints() {
    if (!body_)
        return;
    const btVector3 linear = linearFree(constraints_);
    const btVector3 angular = angularFree(constraints_);
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // What was moving along a frozen axis stops at once.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
}

void Body::applyDamping() {
    if (body_)
        body_->setDamping(dampingOf(drag_), dampingOf(angularDrag_));
}

void Body::applyGravity() {
    if (!body_ || !world_)
        return;
    const bool pulled = useGravity_ && isDynamic();
    // Zero has to be written out, because the Bullet body keeps the gravity it was last given.
    body_->setGravity(pulled ? toBt(world_->gravity()) : btVector3(0.0f, 0.0f, 0.0f));
}

void Body::applyActivation() {
    if (!body_)
        return;
    if (isKinematic_ || !canSleep_) {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Plain setActivationState cannot leave DISABLE_DEACTIVATION, hence the forced call.
        // Zeroing the timer makes the body rest for the full delay before it sleeps.
        body_->forceActivationState(ACTIVE_TAG);
        body_->setDeactivationTime(0.0f);
    }
}

// ---- motion ----

glm::vec3 Body::velocity() const {
    if (!body_)
        return initialVelocity_;
    return toGlm(body_->getLinearVelocity());
}

void Body::setVelocity(glm::vec3 velocity) {
    // Stored without the freeze mask: with FreezePositionY, (3, 4, 0) is kept whole while Bullet
    // gets (3, 0, 0).
    initialVelocity_ = velocity;
    if (!body_)
        return;
    body_->setLinearVelocity(toBt(velocity) * linearFree(constraints_));
    // A zero velocity must not wake a sleeping body, which is already at rest.
    if (velocity != glm::vec3(0.0f))
        wakeUp();
}

glm::vec3 Body::angularVelocity() const {
    if (!body_)
        return initialAngularVelocity_;
    return glm::degrees(toGlm(body_->getAngularVelocity()));
}

void Body::setAngularVelocity(glm::vec3 degreesPerSecond) {
    initialAngularVelocity_ = degreesPerSecond;
    if (!body_)
        return;
    // Bullet works in radians, so 180 goes in as about 3.14 and angularVelocity() converts it
    // back.
    body_->setAngularVelocity(toBt(glm::radians(degreesPerSecond)) * angularFree(constraints_));
    if (degreesPerSecond != glm::vec3(0.0f))
        wakeUp();
}

glm::vec3 Body::position() const {
    // With a Bullet body this is the last synced pose, so a transform moved by other code does not
    // show here until the next sync.
    return body_ ? syncedPosition_ : transform().position();
}

glm::quat Body::rotation() const {
    return body_ ? syncedRotation_ : transform().rotation();
}

void Body::setPosition(glm::vec3 position) {
    // The transform is written first, since teleport is given only the body and no target pose.
    transform().setPosition(position);
    if (world_)
        world_->teleport(*this);
}

void Body::setRotation(glm::quat rotation) {
    transform().setRotation(rotation);
    if (world_)
        world_->teleport(*this);
}

glm::vec3 Body::worldCenterOfMass() const {
    // The offset is in the object's frame and must be turned first: (0, 1, 0) on a body at (5, 0,
    // 0) turned 90 degrees about z gives (4, 0, 0).
    return position() + rotation() * massPosition_;
}

void Body::movePosition(glm::vec3 position) {
    hasMovePosition_ = true;
    movePosition_ = position;
}

void Body::moveRotation(glm::quat rotation) {
    hasMoveRotation_ = true;
    // Normalized so that a quaternion with rounding drift still describes a pure rotation.
    moveRotation_ = glm::normalize(rotation);
}

void Body::addForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic_)
        return;
    const float mass = effectiveMass(mass_);
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Turned into a force with the mass at the time of the call: 10 m/s^2 on 2 kg adds 20
            // N. A later setMass does not rescale it.
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            impulse_ += force;
            break;
        case ForceMode::VelocityChange:
            impulse_ += force * mass;
            break;
    }
    hasForces_ = true;
}

// Needs four sums where addForce needs two: inertia, unlike mass, can differ by axis and turns
// with the body, so no single factor converts an acceleration into a torque here.
void Body::addTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic_)
        return;
    // The acceleration modes go through the inertia the body has at the step.
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityChange_ += torque;
            break;
    }
    hasForces_ = true;
}

}  // namespace engine

/*
 * Couples an engine object to a Box2D body. Settings live in plain members, so they can change
 * while no Box2D body exists, and are copied over once there is one. onEnabled enters the physics
 * world, which creates the body and calls applySettings; from then on a non-null body_ tells the
 * accessors to use Box2D instead of the stored values or the transform. Angles are degrees on this
 * side and radians in Box2D. A kinematic movePosition is only noted here; the physics world turns
 * it into a velocity in its next step.
 */
#include "engine/physics2d/Body2D.h"

#include <box2d/box2d.h>

#include <glm/trigonometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

namespace {

b2BodyType toBox2D(BodyType2D type) {
    switch (type) {
        case BodyType2D::Kinematic:
            return b2_kinematicBody;
        case BodyType2D::Static:
            return b2_staticBody;
        // Leaves the switch, so a value outside the three enumerators also becomes dynamic.
        case BodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

Body2D::~Body2D() {
    // A world torn down without hooks: release the body if its physics world still runs.
    if (body_ && world_ && world_ == Physics2DWorld::ofCurrentWorld())
        world_->removeBody(*this, false);
}

void Body2D::describe(TypeInfo<Body2D>& t) {
    t.property("bodyType", &Body2D::bodyType, &Body2D::setBodyType)
        .property("mass", &Body2D::mass, &Body2D::setMass, FieldHints{.unit = "kg"})
        .property("gravityScale", &Body2D::gravityScale, &Body2D::setGravityScale)
        .property("fixedRotation", &Body2D::fixedRotation, &Body2D::setFixedRotation)
        .field("velocity", &Body2D::initialVelocity_);
}

void Body2D::onEnabled() {
    Physics2DWorld::forCurrentWorld().addBody(*this);
    if (body_)
        body_->SetLinearVelocity({initialVelocity_.x, initialVelocity_.y});
}

void Body2D::onDisabled() {
    if (world_)
        world_->removeBody(*this, true);
}

void Body2D::applySettings() {
    if (!body_)
        return;
    // SetType and SetFixedRotation can make Box2D recompute the mass from the fixtures, so
    // applyMass has to come after both.
    body_->SetType(toBox2D(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetFixedRotation(fixedRotation_);
    applyMass();
    body_->SetAwake(true);
}

void Body2D::applyMass() {
    if (!body_ || bodyType_ != BodyType2D::Dynamic)
        return;
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    const float wanted = mass_ > 0.0f ? mass_ : 1.0f;
    // Keeps the shape's distribution, scaled to the wanted total (I is about the centre here).
    const float centreInertia = data.I - data.mass * b2Dot(data.center, data.center);
    // A 2 x 1 box of density 1 weighs 2; for a wanted mass of 6 the scale is 3, and its centre
    // inertia of about 0.83 becomes 2.5. A reported mass of 0 takes scale 0 to avoid the division.
    const float scale = data.mass > 0.0f ? wanted / data.mass : 0.0f;
    data.mass = wanted;
    data.I = centreInertia * scale + wanted * b2Dot(data.center, data.center);
    body_->SetMassData(&data);
}

void Body2D::setBodyType(BodyType2D type) {
    bodyType_ = type;
    applySettings();
}

void Body2D::setMass(float mass) {
    mass_ = mass;
    applyMass();
}

void Body2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_)
        body_->SetGravityScale(scale);
}

void Body2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_)
        body_->SetFixedRotation(fixed);
}

glm::vec2 Body2D::velocity() const {
    if (!body_)
        return initialVelocity_;
    const b2Vec2 v = hasMove_ ? b2Vec2(velocityBeforeMove_.x, velocityBeforeMove_.y)
                              : body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body2D::setVelocity(glm::vec2 velocity) {
    // Kept as the start velocity too, so enabling the body again begins with it. The copy in
    // velocityBeforeMove_ lets a pending move end with this velocity instead of the older one.
    initialVelocity_ = velocity;
    velocityBeforeMove_ = velocity;
    if (body_)
        body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Body2D::angularVelocity() const {
    return body_ ? glm::degrees(body_->GetAngularVelocity()) : 0.0f;
}

void Body2D::setAngularVelocity(float degreesPerSecond) {
    if (body_)
        body_->SetAngularVelocity(glm::radians(degreesPerSecond));
}

glm::vec2 Body2D::position() const {
    if (!body_) {
        const glm::vec3 p = transform().position();
        return {p.x, p.y};
    }
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Body2D::rotation() const {
    return body_ ? glm::degrees(body_->GetAngle()) : transform().eulerAngles().z;
}

void Body2D::addForce(glm::vec2 force, ForceMode2D mode) {
    if (!body_ || bodyType_ != BodyType2D::Dynamic)
        return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Body2D::movePosition(glm::vec2 position) {
    if (!body_)
        return;
    if (bodyType_ != BodyType2D::Kinematic) {
        body_->SetTransform({position.x, position.y}, body_->GetAngle());
        body_->SetAwake(true);
        return;
    }
    // Of several moves before one step, the first saves the velocity and the later ones just
    // replace the target.
    if (!hasMove_) {
        const b2Vec2 v = body_->GetLinearVelocity();
        velocityBeforeMove_ = {v.x, v.y};
    }
    hasMove_ = true;
    moveTarget_ = position;
}

}  // namespace engine

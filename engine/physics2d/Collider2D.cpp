/*
 * Turns collider settings into Box2D fixtures. Enabling registers the collider with the physics
 * world, which picks the body and calls back into createFixture of the concrete shape. The setters
 * store their value and call refresh, which has the world destroy the fixture and build a new one,
 * so fixture pointers must not be kept across a setter.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/physics2d/Physics2DWorld.h"

namespace engine {

Collider2D::~Collider2D() {
    // A world torn down without hooks: release the shape if its physics world still runs.
    if (world_ && world_ == Physics2DWorld::ofCurrentWorld())
        world_->removeCollider(*this);
}

void Collider2D::describe(TypeInfo<Collider2D>& t) {
    t.property("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger)
        .property("offset", &Collider2D::offset, &Collider2D::setOffset, FieldHints{.unit = "m"});
}

void Collider2D::onEnabled() {
    Physics2DWorld::forCurrentWorld().addCollider(*this);
}

void Collider2D::onDisabled() {
    if (world_)
        world_->removeCollider(*this);
}

// Does nothing while the collider is outside the physics world; the stored settings are read when
// it is next attached.
void Collider2D::refresh() {
    if (world_)
        world_->rebuild(*this);
}

void Collider2D::setTrigger(bool trigger) {
    isTrigger_ = trigger;
    refresh();
}

void Collider2D::setOffset(glm::vec2 offset) {
    offset_ = offset;
    refresh();
}

void BoxCollider2D::describe(TypeInfo<BoxCollider2D>& t) {
    t.field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::setSize(glm::vec2 size) {
    size_ = size;
    refresh();
}

b2Fixture* BoxCollider2D::createFixture(b2Body& body, const b2FixtureDef& def, glm::vec2 center,
                                        float angle, glm::vec2 scale) const {
    // SetAsBox takes half extents: size 2 at scale -3 gives 3, the sign of a mirrored object being
    // dropped. The lower limit keeps a zero size from making a degenerate polygon.
    const float hx = std::max(std::abs(size_.x * scale.x) * 0.5f, b2_linearSlop);
    const float hy = std::max(std::abs(size_.y * scale.y) * 0.5f, b2_linearSlop);
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy, {center.x, center.y}, angle);
    // CreateFixture clones the shape, so a pointer to the local one is enough.
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

void CircleCollider2D::describe(TypeInfo<CircleCollider2D>& t) {
    t.field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    refresh();
}

b2Fixture* CircleCollider2D::createFixture(b2Body& body, const b2FixtureDef& def, glm::vec2 center,
                                           float /*angle*/, glm::vec2 scale) const {
    b2CircleShape shape;
    shape.m_p = {center.x, center.y};
    // Radius 0.5 at scale (2, -3) gives 1.5, since a circle cannot stretch along one axis.
    shape.m_radius =
        std::max(std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y)), b2_linearSlop);
    b2FixtureDef withShape = def;
    withShape.shape = &shape;
    return body.CreateFixture(&withShape);
}

}  // namespace engine

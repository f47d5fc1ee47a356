/*
 * Builds the Bullet shapes of box, sphere and capsule colliders from their settings and the
 * object's scale. A setter stores a changed value and calls refresh(); setting the same value
 * again does nothing. createShape is const, yet records the scale or the scaled measures it used
 * in mutable members, and volume() computes from those. Until a first shape is built, volume()
 * therefore works with the defaults in the header.
 */
#include "engine/physics/ShapeColliders.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

// Below this a shape would make the solver unstable; smaller sizes are raised to it.
constexpr float kMinExtent = 0.001f;
// Bullet rounds boxes by this much inside their faces, which keeps contacts smooth.
constexpr float kBoxMargin = 0.04f;

// Compares magnitudes, so a mirrored axis counts by its size: -3 and 2 give 3.
float largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

// ---- box ----

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setSize(glm::vec3 size) {
    if (size == size_)
        return;
    size_ = size;
    refresh();
}

float BoxCollider::volume() const {
    // Mirrored scales still give a positive volume: size (2, 1, 1) at scale (1, -3, 1) yields 6.
    const glm::vec3 s = glm::abs(size_ * builtScale_);
    return s.x * s.y * s.z;
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(glm::vec3 scale,
                                                           glm::vec3& /*offset*/) const {
    builtScale_ = scale;
    // Bullet takes half extents, so a side of 1 at scale 2 becomes 1. The minimum applies to the
    // half, which makes the thinnest box 0.002 across.
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinExtent));
    // Half extents of 0.5 keep the full 0.04 margin, while a plank with a half thickness of 0.02
    // gets 0.01.
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // A thin plank keeps its faces where they are: the rounding stays inside the box.
    box->setMargin(std::min(kBoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

// ---- sphere ----

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    refresh();
}

float SphereCollider::volume() const {
    return 4.0f / 3.0f * glm::pi<float>() * builtRadius_ * builtRadius_ * builtRadius_;
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape(glm::vec3 scale,
                                                              glm::vec3& /*offset*/) const {
    // A sphere cannot be stretched along one axis, so the largest scale applies to all: radius 0.5
    // at scale (1, 3, 2) becomes 1.5.
    builtRadius_ = std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
    return std::make_unique<btSphereShape>(builtRadius_);
}

// ---- capsule ----

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    t.field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setRadius(float radius) {
    if (radius == radius_)
        return;
    radius_ = radius;
    refresh();
}

void CapsuleCollider::setHeight(float height) {
    if (height == height_)
        return;
    height_ = height;
    refresh();
}

void CapsuleCollider::setDirection(CapsuleDirection direction) {
    if (direction == direction_)
        return;
    direction_ = direction;
    refresh();
}

float CapsuleCollider::volume() const {
    const float r = builtRadius_;
    const float cylinder = std::max(builtHeight_ - 2.0f * r, 0.0f);
    // The two caps add up to one sphere. The default radius 0.5 and height 2 leave a cylinder of 1
    // and give about 1.31.
    return glm::pi<float>() * r * r * (cylinder + 4.0f / 3.0f * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(glm::vec3 scale,
                                                               glm::vec3& /*offset*/) const {
    // Starts from the Y axis case; the branches below swap the axes for X and Z.
    float along = scale.y;
    float across = largest(scale.x, scale.z);
    if (direction_ == CapsuleDirection::X) {
        along = scale.x;
        across = largest(scale.y, scale.z);
    } else if (direction_ == CapsuleDirection::Z) {
        along = scale.z;
        across = largest(scale.x, scale.y);
    }
    builtRadius_ = std::max(std::abs(radius_) * across, kMinExtent);
    builtHeight_ = std::abs(height_ * along);
    // Bullet wants only the length between the cap centres. Radius 0.5 and height 2 along X at
    // scale (3, 1, 2) become radius 1 and height 6, leaving 4. A height shorter than both caps
    // leaves 0, a sphere.
    const float cylinder = std::max(builtHeight_ - 2.0f * builtRadius_, 0.0f);
    switch (direction_) {
        case CapsuleDirection::X:
            return std::make_unique<btCapsuleShapeX>(builtRadius_, cylinder);
        case CapsuleDirection::Z:
            return std::make_unique<btCapsuleShapeZ>(builtRadius_, cylinder);
        // Bullet's plain capsule already runs along Y, so this case leaves the switch for the
        // return below.
        case CapsuleDirection::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(builtRadius_, cylinder);
}

}  // namespace engine

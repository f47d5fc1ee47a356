#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace engine {

class Body2D;
class Physics2DWorld;

// A shape of the 2D physics world. It attaches to the Body2D of the nearest active object
// up the hierarchy (its own first); without one it stands still where its object is, and
// follows the object when something moves it. `offset` is in the object's local X-Y plane.
// A trigger reports overlaps (onTrigger2D*) instead of colliding.
class Collider2D : public Behaviour {
    ENGINE_TYPE("engine::Collider2D", engine::Behaviour)
public:
    ~Collider2D() override;
    static void describe(TypeInfo<Collider2D>& t);

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    glm::vec2 offset() const { return offset_; }
    void setOffset(glm::vec2 offset);

    // The body it is attached to; nullptr when it stands alone.
    Body2D* attachedBody() const { return attachedBody_; }

    void onEnabled() override;
    void onDisabled() override;

    // ---- for the physics world ----
    b2Fixture* fixture() const { return fixture_; }

protected:
    // Adds this collider's shape to `body`, placed at `center` (body space) turned by `angle`
    // (radians), with the object's X-Y scale applied.
    virtual b2Fixture* createFixture(b2Body& body, const b2FixtureDef& def, glm::vec2 center,
                                     float angle, glm::vec2 scale) const = 0;
    // Rebuilds the shape after a setting changed.
    void refresh();

private:
    friend class Physics2DWorld;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};

    Physics2DWorld* world_ = nullptr;
    Body2D* attachedBody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Body2D
    b2Fixture* fixture_ = nullptr;
    glm::vec2 syncedPosition_{0.0f};
    float syncedAngle_ = 0.0f;
};

// An axis-aligned box (in the object's frame) of `size`, centred on the offset.
class BoxCollider2D : public Collider2D {
    ENGINE_TYPE("engine::BoxCollider2D", engine::Collider2D)
public:
    static void describe(TypeInfo<BoxCollider2D>& t);
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size);

protected:
    b2Fixture* createFixture(b2Body& body, const b2FixtureDef& def, glm::vec2 center, float angle,
                             glm::vec2 scale) const override;

private:
    glm::vec2 size_{1.0f, 1.0f};
};

// A circle of `radius` (scaled by the larger X-Y scale), centred on the offset.
class CircleCollider2D : public Collider2D {
    ENGINE_TYPE("engine::CircleCollider2D", engine::Collider2D)
public:
    static void describe(TypeInfo<CircleCollider2D>& t);
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    b2Fixture* createFixture(b2Body& body, const b2FixtureDef& def, glm::vec2 center, float angle,
                             glm::vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

// One touching pair of colliders, as seen from one of them.
struct Contact2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiving side's own collider
    Body2D* body = nullptr;               // the other collider's body, if any
    // Unit vector pointing from the other collider towards the receiving one (a box resting
    // on the ground reads +Y; the ground reads -Y). Zero when the pair stopped touching.
    glm::vec2 normal{0.0f};
    std::array<glm::vec2, 2> points{};  // world contact points, the first pointCount valid
    int pointCount = 0;
};

}  // namespace engine

#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

class btHingeConstraint;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Body;

// Holds its object's body on an axle: the body keeps the anchor point in place and turns only
// about the axis. The axle is fixed to the world where the anchor was when the joint first
// took hold, or to `connectedBody` when one is set. A balance plank hangs on one of these once
// its constraints are cleared.
//
// `anchor` and `axis` are in the object's local space. Limits, when on, keep the angle from the
// starting pose within [minAngle, maxAngle] degrees. The joint needs a dynamic body on its own
// object; it does nothing while there is none.
class HingeJoint : public Behaviour {
    ENGINE_TYPE("engine::HingeJoint", engine::Behaviour)
public:
    HingeJoint();
    ~HingeJoint() override;
    static void describe(TypeInfo<HingeJoint>& t);

    Ref<Body> connectedBody;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{0.0f, 0.0f, 1.0f};
    bool useLimits = false;
    float minAngle = -45.0f;  // degrees
    float maxAngle = 45.0f;   // degrees
    // Whether the two bodies still collide with each other.
    bool enableCollision = false;

    // Degrees turned about the axis since the joint took hold; 0 while it holds nothing.
    float angle() const;

    void onEnabled() override;
    void onDisabled() override;

    // ---- for the physics world: the joint joins the solver for each step only ----
    void attachForStep(btDiscreteDynamicsWorld& world);
    void detachAfterStep(btDiscreteDynamicsWorld& world);

private:
    void rebuild(btRigidBody& own, btRigidBody* other);

    std::unique_ptr<btHingeConstraint> constraint_;
    btRigidBody* madeWithOwn_ = nullptr;
    btRigidBody* madeWithOther_ = nullptr;
    bool attached_ = false;
    bool haveWorldFrame_ = false;
    glm::vec3 worldPivot_{0.0f};  // where a world-anchored axle is
    glm::vec3 worldAxis_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine

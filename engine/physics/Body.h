#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BodyConstraints.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

// How addForce and addTorque read their amount.
enum class ForceMode {
    Force,           // mass * m / s^2 (N), applied over the next step
    Acceleration,    // m / s^2, applied over the next step whatever the mass
    Impulse,         // mass * m / s (N s), added to the velocity at the next step
    VelocityChange,  // m / s, added to the velocity at the next step whatever the mass
};

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<ForceMode> {
    static constexpr std::array<std::pair<std::string_view, ForceMode>, 4> entries{{
        {"Force", ForceMode::Force},
        {"Acceleration", ForceMode::Acceleration},
        {"Impulse", ForceMode::Impulse},
        {"VelocityChange", ForceMode::VelocityChange},
    }};
};

// A rigid body of the 3D physics world. Colliders on its object, and on descendants without a
// nearer body, make up its shape; its centre of mass and inertia follow from their volumes.
//
// Dynamic bodies move under gravity, forces and collisions. Kinematic bodies move only when
// code moves them and push dynamic bodies out of the way; nothing pushes them.
//
// The object's transform and the body stay in step: after every physics step the body writes
// its pose to the transform, and a transform that something else moved (setPosition, a parent
// moving) carries the body along at the next step: a teleport, touching nothing on the way.
// movePosition/moveRotation instead move through the space between: a kinematic body gets
// the trigger and contact events of where it passes at each step, a dynamic body is swept
// there and stops at (or slides along) the solid colliders in its way.
//
// Units: metres, seconds, kilograms; angular velocity in degrees per second; torque in
// newton-metres (angular acceleration in radians per second squared).
class Body : public Behaviour {
    ENGINE_TYPE("engine::Body", engine::Behaviour)
public:
    Body();
    ~Body() override;
    static void describe(TypeInfo<Body>& t);

    // Kilograms, default 1; 0 or less counts as 1 (only dynamic bodies use it).
    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool kinematic);
    // Default true. Without gravity a dynamic body keeps floating as it is pushed.
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    // Default None. Along frozen axes the body neither moves nor turns, whatever pushes it;
    // axes are world axes.
    BodyConstraints constraints() const { return constraints_; }
    void setConstraints(BodyConstraints constraints);
    // Per second: the speed decays as e^(-drag * t). Defaults 0 and 0.05.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    // Whether a dynamic body that has come to rest may sleep (costing nothing until something
    // wakes it). Default true; turn it off for bodies that must keep reacting (a balance).
    bool canSleep() const { return canSleep_; }
    void setCanSleep(bool canSleep);
    bool isSleeping() const;
    void wakeUp();

    // Metres per second, of the centre of mass. Frozen axes read and stay 0.
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    // Degrees per second about each world axis, through the centre of mass.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 degreesPerSecond);

    // The body's pose (its object's world pose as the physics sees it).
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports body and object at once; velocities stay.
    void setPosition(glm::vec3 position);
    void setRotation(glm::quat rotation);
    // The world position of the centre of mass.
    glm::vec3 worldCenterOfMass() const;

    // Moves to `position` / turns to `rotation` during the next physics step. Kinematic bodies
    // sweep there (events along the way, pushing what they meet). Dynamic bodies are swept
    // there at the start of the step, keeping their velocity: their solid shapes stop a
    // centimetre short of any solid collider their layers collide with and slide along it with
    // the rest of the move, so a fast runner never sinks into a wall; triggers, the ground
    // moved along and surfaces moved away from never stop them. Turns are not swept. The last
    // call before a step wins.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

    // Adds to what the next physics step applies at the centre of mass; calls within one step
    // add up, and a force lasts one step (call it every step for a lasting push). Kinematic
    // bodies ignore both.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Modes as for addForce, about world axes: newton-metres, or radians per second squared for
    // Acceleration, newton-metre-seconds for Impulse, radians per second for VelocityChange.
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    void onEnabled() override;
    void onDisabled() override;

    // ---- for the physics world ----
    btRigidBody* handle() const { return body_.get(); }
    const std::vector<Collider*>& solidColliders() const { return solids_; }
    bool isDynamic() const { return !isKinematic_; }
    glm::vec3 meetingVelocity() const { return meetingVelocity_; }

private:
    friend class PhysicsWorld;

    void markDirty();
    void applyConstraints();
    void applyDamping();
    void applyGravity();
    void applyActivation();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    BodyConstraints constraints_ = BodyConstraints::None;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool canSleep_ = true;
    glm::vec3 initialVelocity_{0.0f};
    glm::vec3 initialAngularVelocity_{0.0f};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;  // only with more than one solid collider
    std::vector<Collider*> solids_;              // in the order of the body's shapes
    std::vector<Collider*> triggers_;            // trigger colliders riding on the body
    bool inDynamicsWorld_ = false;
    bool dirty_ = false;
    // The centre of mass frame in the object's frame: body pose = object pose * this.
    glm::vec3 massPosition_{0.0f};
    glm::quat massRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasForces_ = false;
    glm::vec3 force_{0.0f};
    glm::vec3 impulse_{0.0f};
    glm::vec3 torque_{0.0f};
    glm::vec3 angularImpulse_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 angularVelocityChange_{0.0f};

    glm::vec3 syncedPosition_{0.0f};  // the object pose last written to or read from the transform
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 meetingVelocity_{0.0f};  // for contacts' relative velocity
};

}  // namespace engine

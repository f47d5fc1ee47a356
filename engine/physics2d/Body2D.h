#pragma once

#include <array>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

class b2Body;

namespace engine {

class Physics2DWorld;

// How a 2D body moves: dynamic bodies are driven by forces and collisions, kinematic bodies
// by their velocity and movePosition only, static bodies not at all.
enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// How addForce reads its amount: a force lasts for the next physics step; an impulse
// (mass * distance / s) changes the velocity at once.
enum class ForceMode2D { Force = 0, Impulse = 1 };

template <typename E>
struct EnumTraits;
template <>
struct EnumTraits<ForceMode2D> {
    static constexpr std::array<std::pair<std::string_view, ForceMode2D>, 2> entries{{
        {"Force", ForceMode2D::Force},
        {"Impulse", ForceMode2D::Impulse},
    }};
};
template <>
struct EnumTraits<BodyType2D> {
    static constexpr std::array<std::pair<std::string_view, BodyType2D>, 3> entries{{
        {"Dynamic", BodyType2D::Dynamic},
        {"Kinematic", BodyType2D::Kinematic},
        {"Static", BodyType2D::Static},
    }};
};

// A body of the 2D physics world, which is the world X-Y plane (rotation about Z, in degrees).
// The object's transform and the body stay in step: the body follows the transform when
// something else moves the object, and writes its pose back after every physics step
// (Z position kept, rotation replaced by the rotation about Z). Colliders on this object and
// on descendants without a nearer body attach to it.
class Body2D : public Behaviour {
    ENGINE_TYPE("engine::Body2D", engine::Behaviour)
public:
    ~Body2D() override;
    static void describe(TypeInfo<Body2D>& t);

    BodyType2D bodyType() const { return bodyType_; }
    void setBodyType(BodyType2D type);
    // Total mass of a dynamic body, whatever its colliders' sizes; 0 or less keeps 1.
    float mass() const { return mass_; }
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);

    glm::vec2 velocity() const;
    void setVelocity(glm::vec2 velocity);
    // Degrees per second, counter-clockwise seen from -Z.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    glm::vec2 position() const;
    float rotation() const;  // degrees

    // Force: a force (mass * distance / s^2) at the centre of mass for the next physics step;
    // calls before one step add up. Call it every step for a lasting force.
    // Impulse: velocity += impulse / mass, at once.
    // Only dynamic bodies in the physics world (enabled, on an active object) respond.
    void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Kinematic bodies: reach `position` at the end of the next step, moving through the
    // space between (so they touch what lies on the way). Others are simply placed there.
    void movePosition(glm::vec2 position);

    void onEnabled() override;
    void onDisabled() override;

    // ---- for the physics world ----
    b2Body* handle() const { return body_; }

private:
    friend class Physics2DWorld;

    void applySettings();
    void applyMass();

    BodyType2D bodyType_ = BodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    bool fixedRotation_ = false;
    glm::vec2 initialVelocity_{0.0f};

    Physics2DWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool hasMove_ = false;
    glm::vec2 moveTarget_{0.0f};
    glm::vec2 velocityBeforeMove_{0.0f};
    glm::vec2 syncedPosition_{0.0f};  // the pose last written to or read from the transform
    float syncedAngle_ = 0.0f;        // radians
};

}  // namespace engine

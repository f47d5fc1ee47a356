#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"

namespace engine::physics {

// The current game world's gravity, metres per second squared (default (0, -9.81, 0)). Setting
// it makes the physics world if there is none yet; every body follows at once, sleeping or not.
glm::vec3 gravity();
void setGravity(glm::vec3 gravity);

// Passes the contact and joint solver makes per step (default 10; at least 1). More keeps tall
// stacks stiffer and costs time in proportion.
constexpr int kDefaultSolverIterations = 10;
int solverIterations();
void setSolverIterations(int iterations);

}  // namespace engine::physics

namespace engine {

// The physics settings a scene carries: put one on any object of the scene. When it is enabled
// (the scene going live) it sets the world's gravity and solver iterations; later changes
// need setGravity and setSolverIterations.
class PhysicsSettings : public Behaviour {
    ENGINE_TYPE("engine::PhysicsSettings", engine::Behaviour)
public:
    static void describe(TypeInfo<PhysicsSettings>& t);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = physics::kDefaultSolverIterations;

    void onEnabled() override;
};

}  // namespace engine

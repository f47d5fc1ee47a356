/*
 * Gives game code the current world's gravity and solver iterations, and lets a scene component
 * set both when it is enabled. Reading never creates a physics world and falls back to defaults;
 * setting goes through forCurrentWorld, which creates one if needed.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

glm::vec3 gravity() {
    if (const PhysicsWorld* world = PhysicsWorld::ofCurrentWorld())
        return world->gravity();
    return {0.0f, -9.81f, 0.0f};
}

void setGravity(glm::vec3 gravity) {
    PhysicsWorld::forCurrentWorld().setGravity(gravity);
}

int solverIterations() {
    if (const PhysicsWorld* world = PhysicsWorld::ofCurrentWorld())
        return world->solverIterations();
    return kDefaultSolverIterations;
}

void setSolverIterations(int iterations) {
    PhysicsWorld::forCurrentWorld().setSolverIterations(iterations);
}

}  // namespace engine::physics

namespace engine {

// The limits of 1 and 50 are hints on the field; setSolverIterations itself enforces only the
// lower one.
void PhysicsSettings::describe(TypeInfo<PhysicsSettings>& t) {
    t.field("gravity", &PhysicsSettings::gravity, FieldHints{.unit = "m/s2"})
        .field("solverIterations", &PhysicsSettings::solverIterations,
               FieldHints{.min = 1.0f, .max = 50.0f});
}

void PhysicsSettings::onEnabled() {
    physics::setGravity(gravity);
    physics::setSolverIterations(solverIterations);
}

}  // namespace engine

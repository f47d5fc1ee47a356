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

}  // namespace engine::physics

namespace engine {

void PhysicsSettings::describe(TypeInfo<PhysicsSettings>& t) {
    t.field("gravity", &PhysicsSettings::gravity, FieldHints{.unit = "m/s2"});
}

void PhysicsSettings::onEnabled() {
    physics::setGravity(gravity);
}

}  // namespace engine

/*
 * Registers the physics components with the engine's type system in one call: the body, the
 * collider base and its box, sphere, capsule and mesh kinds, the hinge joint and the scene's
 * physics settings.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/ShapeColliders.h"

namespace engine {

void registerPhysicsTypes() {
    registerType<Body>();
    registerType<Collider>();
    registerType<BoxCollider>();
    registerType<SphereCollider>();
    registerType<CapsuleCollider>();
    registerType<MeshCollider>();
    registerType<HingeJoint>();
    registerType<PhysicsSettings>();
}

}  // namespace engine

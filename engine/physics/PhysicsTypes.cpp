#include "engine/physics/PhysicsTypes.h"

namespace engine {

void registerPhysicsTypes() {}

}  // namespace engine

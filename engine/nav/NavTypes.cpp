/*
 * Puts the navigation mesh source, builder and agent types into the engine's type registry in one
 * call.
 */
#include "engine/nav/NavTypes.h"

#include "engine/core/TypeInfo.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

void registerNavTypes() {
    registerType<NavMeshSource>();
    registerType<NavMeshBuilder>();
    registerType<NavAgent>();
}

}  // namespace engine

/*
 * Registers three behaviour types with the engine. It has to run before data files that name these
 * types are loaded.
 */
#include "framework/resources/ResourceTypes.h"

#include "engine/core/TypeInfo.h"
#include "framework/resources/ParticleAutoDisable.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SpriteRefManager.h"

namespace BrumelGameEngine {

void registerResourceTypes() {
    engine::registerType<ResourceManager>();
    engine::registerType<SpriteRefManager>();
    engine::registerType<ParticleAutoDisable>();
}

}  // namespace BrumelGameEngine

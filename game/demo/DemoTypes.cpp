/*
 * Registers the demo scenes' single behaviour, SpawnPackagedTemplate, with the engine.
 */
#include "game/demo/DemoTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/demo/SpawnPackagedTemplate.h"

namespace BrumelGame {

void registerDemoTypes() {
    engine::registerType<SpawnPackagedTemplate>();
}

}  // namespace BrumelGame

/*
 * Registers GameManager, the game flow's one component type, with the engine.
 */
#include "game/flow/GameFlowTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/flow/GameManager.h"

namespace BrumelGame {

void registerGameFlowTypes() {
    engine::registerType<GameManager>();
}

}  // namespace BrumelGame

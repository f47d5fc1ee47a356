/*
 * Registers the flying UI object's behaviour with the engine's type registry.
 */
#include "game/ui/GameUiTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/ui/MoveObjectUITo.h"

namespace BrumelGame {

void registerGameUiTypes() {
    engine::registerType<MoveObjectUITo>();
}

}  // namespace BrumelGame

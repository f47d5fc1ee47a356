#include "game/menus/GameMenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/menus/Header.h"

namespace BrumelGame {

void registerGameMenuTypes() {
    engine::registerType<Menus::Header>();
}

}  // namespace BrumelGame

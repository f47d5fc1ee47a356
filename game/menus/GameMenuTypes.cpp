#include "game/menus/GameMenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/menus/Header.h"
#include "game/menus/ProgressBar.h"

namespace BrumelGame {

void registerGameMenuTypes() {
    engine::registerType<Menus::Header>();
    engine::registerType<ProgressBar>();
}

}  // namespace BrumelGame

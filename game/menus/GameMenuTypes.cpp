/*
 * Hands each menu component type to the engine's type registry in one call. Nothing here finds
 * types by itself, so another type that files are to name needs its own line in the function.
 */
#include "game/menus/GameMenuTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/menus/EndLevelMenu.h"
#include "game/menus/Header.h"
#include "game/menus/HeaderInGame.h"
#include "game/menus/LooseMenu.h"
#include "game/menus/PausePopup.h"
#include "game/menus/PositionText.h"
#include "game/menus/ProgressBar.h"

namespace BrumelGame {

void registerGameMenuTypes() {
    engine::registerType<Menus::Header>();
    engine::registerType<ProgressBar>();
    engine::registerType<Menus::HeaderInGame>();
    engine::registerType<Menus::EndLevelMenu>();
    engine::registerType<Menus::LooseMenu>();
    engine::registerType<Menus::PausePopup>();
    engine::registerType<PositionText>();
}

}  // namespace BrumelGame

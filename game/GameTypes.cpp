/*
 * Runs the framework's type registration first and then that of each game area, demo scenes
 * included, so one call covers them; a new area's registrar has to be added to this list.
 */
#include "game/GameTypes.h"

#include "framework/core/FrameworkTypes.h"
#include "game/demo/DemoTypes.h"
#include "game/flow/GameFlowTypes.h"
#include "game/menus/GameMenuTypes.h"
#include "game/props/GamePropsTypes.h"
#include "game/race/RaceTypes.h"
#include "game/runners/RunnerTypes.h"
#include "game/ui/GameUiTypes.h"

namespace BrumelGame {

void registerGameTypes() {
    BrumelGameEngine::registerFrameworkTypes();
    registerGameFlowTypes();
    registerRaceTypes();
    registerRunnerTypes();
    registerGamePropsTypes();
    registerGameMenuTypes();
    registerGameUiTypes();
    registerDemoTypes();
}

}  // namespace BrumelGame

#include "game/GameTypes.h"

#include "framework/core/FrameworkTypes.h"
#include "game/demo/DemoTypes.h"
#include "game/menus/GameMenuTypes.h"
#include "game/props/GamePropsTypes.h"
#include "game/ui/GameUiTypes.h"

namespace BrumelGame {

void registerGameTypes() {
    BrumelGameEngine::registerFrameworkTypes();
    registerGamePropsTypes();
    registerGameMenuTypes();
    registerGameUiTypes();
    registerDemoTypes();
}

}  // namespace BrumelGame

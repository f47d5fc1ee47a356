#include "game/GameTypes.h"

#include "framework/core/FrameworkTypes.h"
#include "game/props/GamePropsTypes.h"

namespace BrumelGame {

void registerGameTypes() {
    BrumelGameEngine::registerFrameworkTypes();
    registerGamePropsTypes();
}

}  // namespace BrumelGame

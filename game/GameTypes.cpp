#include "game/GameTypes.h"

#include "framework/core/FrameworkTypes.h"

namespace BrumelGame {

void registerGameTypes() {
    BrumelGameEngine::registerFrameworkTypes();
}

}  // namespace BrumelGame

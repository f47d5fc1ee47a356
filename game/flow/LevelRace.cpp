/*
 * Keeps the first living race controller that registers and casts it back to LevelRace on request.
 */
#include "game/flow/LevelRace.h"

namespace BrumelGame {

LevelRace* LevelRace::Instance() {
    return dynamic_cast<LevelRace*>(registered_.get());
}

bool LevelRace::registerBehaviour(engine::Behaviour& controller) {
    if (registered_)
        return false;
    registered_ = &controller;
    return true;
}

}  // namespace BrumelGame

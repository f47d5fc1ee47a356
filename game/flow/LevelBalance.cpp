/*
 * Holds the one registered balance controller and hands it back as a LevelBalance while it still
 * exists.
 */
#include "game/flow/LevelBalance.h"

namespace BrumelGame {

LevelBalance* LevelBalance::Instance() {
    return dynamic_cast<LevelBalance*>(registered_.get());
}

bool LevelBalance::registerBehaviour(engine::Behaviour& controller) {
    if (registered_)
        return false;
    registered_ = &controller;
    return true;
}

}  // namespace BrumelGame

/*
 * Cross-casts the level's controller; a null or unrelated one gives nullptr.
 */
#include "game/props/RaceDeaths.h"

#include "game/flow/LevelRace.h"

namespace BrumelGame {

RaceDeaths* RaceDeaths::Instance() {
    return dynamic_cast<RaceDeaths*>(LevelRace::Instance());
}

}  // namespace BrumelGame

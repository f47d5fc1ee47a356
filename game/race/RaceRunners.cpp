/*
 * Cross-casts the registered behaviour to RaceRunners; an empty reference gives nullptr.
 */
#include "game/race/RaceRunners.h"

namespace BrumelGame {

RaceRunners* RaceRunners::Instance() {
    return dynamic_cast<RaceRunners*>(registered_.get());
}

}  // namespace BrumelGame

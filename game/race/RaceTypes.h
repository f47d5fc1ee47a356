#pragma once

namespace BrumelGame {

// Registers the race's component types with the engine, so files can name them.
void registerRaceTypes();

}  // namespace BrumelGame

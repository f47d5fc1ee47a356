#pragma once

namespace BrumelGame {

// Registers the game flow's component types with the engine, so files can name them.
void registerGameFlowTypes();

}  // namespace BrumelGame

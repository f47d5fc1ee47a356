#pragma once

namespace BrumelGame {

// Registers the game's menu types with the engine, so files can name them.
void registerGameMenuTypes();

}  // namespace BrumelGame

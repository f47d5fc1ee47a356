#pragma once

namespace BrumelGame {

// Makes the game's UI behaviours known to files by name.
void registerGameUiTypes();

}  // namespace BrumelGame

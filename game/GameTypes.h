#pragma once

namespace BrumelGame {

// Makes every component type of the game (and of the layers below) loadable from data.
void registerGameTypes();

}  // namespace BrumelGame

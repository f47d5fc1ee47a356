#pragma once

namespace BrumelGame {

// Makes the props, pickups and cameras of the game loadable from data.
void registerGamePropsTypes();

}  // namespace BrumelGame

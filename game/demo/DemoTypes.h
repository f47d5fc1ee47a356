#pragma once

namespace BrumelGame {

// Makes the behaviours of the demo scenes loadable from data.
void registerDemoTypes();

}  // namespace BrumelGame

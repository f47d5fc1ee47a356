#pragma once

namespace BrumelGame {

// Registers the runners' and weapons' component types with the engine, so files can name
// them.
void registerRunnerTypes();

}  // namespace BrumelGame

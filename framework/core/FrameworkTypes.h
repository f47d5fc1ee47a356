#pragma once

namespace BrumelGameEngine {

// Makes the framework's component types loadable from data files (the engine's too).
void registerFrameworkTypes();

}  // namespace BrumelGameEngine

#pragma once

namespace engine {

// Makes the engine's component types loadable by name and installs its asset loaders.
// Safe to call more than once.
void registerEngineTypes();

}  // namespace engine

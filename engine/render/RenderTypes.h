#pragma once

namespace engine {

// Registers this module's component types and asset loaders. Safe to call more than once.
void registerRenderTypes();

}  // namespace engine

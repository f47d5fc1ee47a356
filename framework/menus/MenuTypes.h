#pragma once

namespace BrumelGameEngine {

// Registers the menu framework's types with the engine, so files can name them.
void registerMenuTypes();

}  // namespace BrumelGameEngine

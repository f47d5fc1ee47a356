#pragma once

namespace BrumelGameEngine {

// Makes the framework's UI behaviours (tweens, animation callbacks, the carousel) known to
// files by name.
void registerFrameworkUiTypes();

}  // namespace BrumelGameEngine

#pragma once

namespace engine {

// Registers the controller component, the "anim" asset loader (animations/NAME.anim.json in
// the packaged data) and the built-in track kinds. Safe to call more than once.
void registerAnimationTypes();

}  // namespace engine

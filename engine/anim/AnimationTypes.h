#pragma once

namespace engine {

// Registers the controller component, the "anim" asset loader (animations/NAME.anim.json in
// the packaged data), the built-in track kinds and the declarations of the UI's kinds
// ("canvasGroupAlpha", "imageColor"; see TrackKinds in AnimationTrack.h). Safe to call more
// than once.
void registerAnimationTypes();

}  // namespace engine

#pragma once

namespace engine::ui {

// Adds the animation track kinds of the UI: "canvasGroupAlpha" (one value: the alpha of the
// CanvasGroup on the track's object) and "imageColor" (four values, r g b a: the colour of the
// Image, or any other graphic, on it). Objects without the component are left alone.
void registerUiTrackKinds();

}  // namespace engine::ui

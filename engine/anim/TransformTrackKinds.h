#pragma once

namespace engine {

// Adds the track kinds every scene object has: "localPosition", "localRotation" (euler
// degrees), "localScale" and "active" (a step track: 1 is active, 0 inactive).
void registerTransformTrackKinds();

}  // namespace engine

#pragma once

#include <cstddef>

namespace engine::platform {

// Keeps the OpenGL stack's modules that are loaded now (the EGL and GLX libraries and Mesa's
// "*_dri.so" drivers) loaded until the process ends. SDL unloads the GL library when its last
// window closes and Mesa its driver when the last context of a display goes: the next window
// would pay their start-up again, and what they allocated at start-up would be left behind by
// code that is no longer there, which the leak checker can neither name nor tell from a leak
// of ours. Returns how many modules were pinned now.
std::size_t keepGlDriverLoaded();

}  // namespace engine::platform

#pragma once

#include "engine/app/RunOptions.h"

namespace engine {

class FrameLoop;

struct HeadlessOptions : RunOptions {};

// Boots `options.scene` and runs the game without a window. Returns the process exit code:
// 0, or 1 when the scene or the script cannot be used (the error is logged).
int runHeadless(FrameLoop& loop, const HeadlessOptions& options);

}  // namespace engine

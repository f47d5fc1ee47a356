#pragma once

#include "engine/app/RunOptions.h"

namespace engine {

class FrameLoop;

struct HeadlessOptions : RunOptions {};

// Boots `options.scene` and runs the game without a window. Returns the process exit code:
// 0, or 1 when the scene or the script cannot be used, or when an exception escaped a frame
// (the error is logged, the run stops there and still shuts down: quit hooks, preferences).
int runHeadless(FrameLoop& loop, const HeadlessOptions& options);

}  // namespace engine

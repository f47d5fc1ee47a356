#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FrameLoop;

struct HeadlessOptions {
    std::string scene = "entryScene";
    // Frames to run; 0 runs until the input script is over (plus one second), or 600.
    long frames = 0;
    // Scripted touches, keys and app events (see engine/input/ScriptedInput.h).
    std::filesystem::path inputFile;
    // Every frame lasts exactly this long, on a simulated clock, so runs repeat exactly.
    float frameTime = 1.0f / 60.0f;
};

// Boots `options.scene` and runs the game without a window. Returns the process exit code:
// 0, or 1 when the scene or the script cannot be used (the error is logged).
int runHeadless(FrameLoop& loop, const HeadlessOptions& options);

}  // namespace engine

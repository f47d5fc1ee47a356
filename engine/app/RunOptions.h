#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What every run of the game is told, headless or in a window.
struct RunOptions {
    std::string scene = "entryScene";
    // Frames to run; 0 runs until the input script is over (plus one second), or 600 frames,
    // except in a window without a screenshot to take, which runs until it closes.
    long frames = 0;
    // Scripted touches, keys and app events instead of the real input (see
    // engine/input/ScriptedInput.h).
    std::filesystem::path inputFile;
    // Every frame lasts exactly this long, on a simulated clock, so runs repeat exactly.
    float frameTime = 1.0f / 60.0f;
};

}  // namespace engine

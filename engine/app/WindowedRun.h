#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/window/Window.h"

union SDL_Event;

namespace engine {

class FrameLoop;

struct WindowedOptions {
    std::string scene = "entryScene";
    // Frames to run; 0 runs until the window closes or the game quits. With a screenshot
    // and a scripted input, 0 means until the script is over plus one second (as headless).
    long frames = 0;
    // Written as a PNG after the last frame is drawn (before the swap); empty: none.
    std::filesystem::path screenshot;
    // Scripted touches, keys and app events instead of the mouse, touch screen and keyboard
    // (closing the window still quits).
    std::filesystem::path inputFile;
    // Seconds per frame on a simulated clock, so a run and its picture repeat exactly; 0
    // follows the wall clock (frames longer than kMaxWallFrameTime count as that long).
    float frameTime = 0.0f;
    platform::WindowOptions window;
};

// Where the developer overlay (or any other tool) plugs into the windowed run.
struct WindowedHooks {
    // The window and its OpenGL context are up and current, before the first frame.
    std::function<void(platform::Window&)> opened;
    // Every SDL event goes here first; returning true keeps it from the game's input. Window
    // keys (full screen, screenshot) and closing the window are handled before the hook.
    std::function<bool(const SDL_Event&)> event;
    // After the frame was drawn into the back buffer and before the swap (and before a
    // screenshot is read, so what it draws is in the picture), with the frame's real seconds.
    std::function<void(FrameLoop&, float frameSeconds)> afterDraw;
    // The context is still current; the window closes right after.
    std::function<void()> closing;
};

// Keys the window handles itself (the game sees them too).
inline constexpr const char* kFullscreenKeyName = "F11";
inline constexpr const char* kScreenshotKeyName = "F12";
inline constexpr float kMaxWallFrameTime = 0.25f;

// Opens the window, draws with OpenGL, and runs `options.scene` until the window closes, the
// game quits or the frames are done. F11 (or Alt+Enter) toggles full screen; F12 writes a
// screenshot into the persistent data folder with a timestamped name. The window follows the
// game's settings: vertical sync (Time::vSyncCount), the target frame rate when vertical sync
// is off, and screen sleep. engine::Screen follows the drawable's size.
//
// Returns the process exit code: 0; 1 when the scene, the script or the screenshot cannot be
// used (logged); 2 when the window or its OpenGL context cannot be made (logged, so the
// caller can fall back to a headless run).
int runWindowed(FrameLoop& loop, const WindowedOptions& options, const WindowedHooks& hooks = {});

}  // namespace engine

#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/app/RunOptions.h"
#include "engine/platform/window/Window.h"

union SDL_Event;

namespace engine {

class FrameLoop;

// Closing the window quits even with a scripted input. A frame time of 0 follows the wall
// clock (frames longer than kMaxWallFrameTime count as that long); the simulated clock makes a
// run and its picture repeat exactly.
struct WindowedOptions : RunOptions {
    WindowedOptions() { frameTime = 0.0f; }
    // Written as a PNG after the last frame is drawn (before the swap); empty: none.
    std::filesystem::path screenshot;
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
// used, or when an exception escaped a frame (logged; the window still closes after the quit
// hooks and the preferences have run, see RunShutdown.h); 2 when the window or its OpenGL context
// cannot be made (logged, so the caller can fall back to a headless run).
int runWindowed(FrameLoop& loop, const WindowedOptions& options, const WindowedHooks& hooks = {});

}  // namespace engine

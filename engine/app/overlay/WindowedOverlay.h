#pragma once

#include <memory>

#include "engine/app/WindowedRun.h"
#include "engine/app/overlay/DevOverlay.h"

namespace engine::overlay {

// Plugs the developer overlay into a windowed run: it is made once the OpenGL context is up,
// sees every window event before the game, draws over each finished frame and goes before
// the context does. When it cannot start, the game runs without it (logged).
class WindowedOverlay {
public:
    WindowedOverlay() = default;
    WindowedOverlay(const WindowedOverlay&) = delete;
    WindowedOverlay& operator=(const WindowedOverlay&) = delete;

    // The hooks point at this object, which must outlive the run.
    WindowedHooks hooks();

    // Null before the window opens, after it closes, or when the overlay could not start.
    DevOverlay* overlay() { return overlay_.get(); }

private:
    std::unique_ptr<DevOverlay> overlay_;
};

}  // namespace engine::overlay

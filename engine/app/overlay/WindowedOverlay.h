#pragma once

#include <memory>

#include "engine/app/WindowedRun.h"
#include "engine/app/overlay/DevOverlay.h"
#include "engine/scene/SceneReloader.h"

namespace engine::overlay {

// Plugs the developer tools into a windowed run: the overlay, made once the OpenGL context is
// up, sees every window event before the game, draws over each finished frame and goes
// before the context does (when it cannot start, the game runs without it, logged); and the
// hot reload of the active scene (SceneReloader), polled between frames on the wall clock.
// A reload that fails shows the overlay with its errors.
class WindowedOverlay {
public:
    WindowedOverlay() = default;
    WindowedOverlay(const WindowedOverlay&) = delete;
    WindowedOverlay& operator=(const WindowedOverlay&) = delete;

    // The hooks point at this object, which must outlive the run.
    WindowedHooks hooks();

    // Null before the window opens, after it closes, or when the overlay could not start.
    DevOverlay* overlay() { return overlay_.get(); }
    const SceneReloader& reloader() const { return reloader_; }

private:
    std::unique_ptr<DevOverlay> overlay_;
    SceneReloader reloader_;
};

}  // namespace engine::overlay

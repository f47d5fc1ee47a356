#include "engine/app/overlay/WindowedOverlay.h"

#include <stdexcept>
#include <string>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine::overlay {

WindowedHooks WindowedOverlay::hooks() {
    WindowedHooks hooks;
    hooks.opened = [this](platform::Window& window) {
        try {
            overlay_ = std::make_unique<DevOverlay>(window.sdlWindow(),
                                                    static_cast<SDL_GLContext>(window.glContext()));
            overlay_->showReloads(&reloader_);
        } catch (const std::runtime_error& e) {
            logError(std::string("No developer overlay: ") + e.what());
        }
    };
    hooks.event = [this](const SDL_Event& event) {
        return overlay_ && overlay_->handleEvent(event);
    };
    hooks.afterDraw = [this](FrameLoop& loop, float frameSeconds) {
        // Between frames: the frame that ran is drawn, the next starts with the new scene. Not
        // while the game is loading or unloading scenes, whose steps expect the scenes they saw.
        if (!loop.scenes().busy() &&
            reloader_.poll(loop.world()) == SceneReloader::Outcome::Failed && overlay_)
            overlay_->setVisible(true);
        if (overlay_)
            overlay_->frame(loop.world(), frameSeconds);
    };
    hooks.closing = [this] { overlay_.reset(); };
    return hooks;
}

}  // namespace engine::overlay

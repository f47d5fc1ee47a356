// The overlay inside a real windowed run: it starts with the window, takes its toggle key
// before the game's input sees it, and is gone before the OpenGL context.

#include "engine/app/overlay/WindowedOverlay.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/input/Input.h"
#include "support/EngineTest.h"

namespace engine::overlay {
namespace {

using WindowedOverlayTest = tests::EngineTest;

SDL_Event keyDown(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    return event;
}

TEST_F(WindowedOverlayTest, ToggleKeyReachesTheOverlayAndNotTheGame) {
    WindowedOptions options;
    options.scene = "Windowed";
    options.frames = 4;
    options.frameTime = 1.0f / 60.0f;
    options.window.hidden = true;
    options.window.offscreen = true;

    WindowedOverlay overlay;
    WindowedHooks hooks = overlay.hooks();
    const auto openOverlay = hooks.opened;
    bool opened = false;
    hooks.opened = [&](platform::Window& window) {
        openOverlay(window);
        opened = overlay.overlay() != nullptr;
        // Queued like a real key press; the run polls it in its first frame.
        SDL_Event f1 = keyDown(DevOverlay::kToggleKey);
        SDL_PushEvent(&f1);
        SDL_Event a = keyDown(SDL_SCANCODE_A);
        SDL_PushEvent(&a);
    };
    const auto drawOverlay = hooks.afterDraw;
    int framesSeen = 0;
    bool gameSawF1 = false;
    bool gameSawA = false;
    bool visibleEveryFrame = true;
    hooks.afterDraw = [&](FrameLoop& loop, float seconds) {
        drawOverlay(loop, seconds);
        ++framesSeen;
        gameSawF1 = gameSawF1 || input::keyDown(input::Key::F1);
        gameSawA = gameSawA || input::keyDown(input::Key::A);
        visibleEveryFrame = visibleEveryFrame && overlay.overlay()->visible();
    };

    ASSERT_EQ(runWindowed(loop, options, hooks), 0) << testing::PrintToString(log.errors());
    EXPECT_TRUE(opened);
    EXPECT_EQ(framesSeen, 4);
    EXPECT_TRUE(visibleEveryFrame) << "F1 should have shown the overlay before the first draw";
    EXPECT_FALSE(gameSawF1) << "the toggle key belongs to the overlay";
    EXPECT_TRUE(gameSawA) << "other keys still reach the game";
    EXPECT_EQ(overlay.overlay(), nullptr) << "the overlay must go with the window";
}

}  // namespace
}  // namespace engine::overlay

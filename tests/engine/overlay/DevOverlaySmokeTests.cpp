#include <gtest/gtest.h>

#include <array>
#include <string>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/app/overlay/DevOverlay.h"
#include "engine/overlay/OverlayTestComponents.h"
#include "support/EngineTest.h"

namespace engine::overlay {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A hidden window with a GL 3.3 core context on SDL's offscreen driver (EGL, no display
// server), as the overlay gets it from the windowed run.
class DevOverlaySmokeTest : public tests::EngineTest {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps allocations of its own for the life of the process, made when
        // the context is created and at the first draw; they are not the overlay's to free.
        __lsan::ScopedDisabler driverAllocations;
#endif
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "SDL's offscreen video driver did not start: " << SDL_GetError();
        videoStarted_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("overlay", 0, 0, kWidth, kHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_)
            GTEST_SKIP() << "no GL window can be created here: " << SDL_GetError();
        gl_ = SDL_GL_CreateContext(window_);
        if (!gl_)
            GTEST_SKIP() << "no GL 3.3 core context can be created here: " << SDL_GetError();
        // The first draw: a throwaway overlay pays the driver's set-up, so the leak check
        // sees only what the overlay under test allocates.
        DevOverlay warmUp(window_, gl_);
        warmUp.setVisible(true);
        warmUp.frame(world(), 0.0f);
    }
    void TearDown() override {
        if (gl_)
            SDL_GL_DeleteContext(gl_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoStarted_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Clears to black, lets the overlay draw, and reads the pixel at (x, y) from the top left.
    std::array<unsigned char, 4> drawFrame(DevOverlay& overlay, int x, int y) {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        overlay.frame(world(), 1.0f / 60.0f);
        std::array<unsigned char, 4> pixel{};
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        SDL_GL_SwapWindow(window_);
        return pixel;
    }

    static SDL_Event keyDown(SDL_Scancode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        return event;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    bool videoStarted_ = false;
};

TEST_F(DevOverlaySmokeTest, DrawsAWorldWhileVisibleAndNothingWhileHidden) {
    Scene& level = world().createScene("Level");
    SceneObject& runner = level.createObject("Runner");
    runner.addComponent<OverlayTest::Gauge>().target = Ref<SceneObject>(runner);
    SceneObject& hidden = level.createObject("Hidden", &runner.transform());
    hidden.setActive(false);
    world().keepAcrossLoads(level.createObject("Manager"));

    DevOverlay overlay(window_, gl_);
    EXPECT_FALSE(overlay.visible());
    EXPECT_FALSE(overlay.handleEvent(keyDown(SDL_SCANCODE_A)));
    EXPECT_TRUE(overlay.handleEvent(keyDown(DevOverlay::kToggleKey)));
    ASSERT_TRUE(overlay.visible());
    overlay.selection().select(&runner);

    // Inside the frame time window, which opens at the top left.
    constexpr int kX = 60, kY = 60;
    for (int i = 0; i < 4; ++i) {
        const auto pixel = drawFrame(overlay, kX, kY);
        EXPECT_GT(pixel[0] + pixel[1] + pixel[2], 0) << "frame " << i;
    }
    // Not focused on an overlay widget: the game keeps its keys.
    EXPECT_FALSE(overlay.handleEvent(keyDown(SDL_SCANCODE_A)));

    // The selected object goes away between two overlay frames.
    destroyImmediate(runner);
    drawFrame(overlay, kX, kY);
    EXPECT_EQ(overlay.selection().object(), nullptr);

    EXPECT_TRUE(overlay.handleEvent(keyDown(DevOverlay::kAlternateToggleKey)));
    ASSERT_FALSE(overlay.visible());
    const auto pixel = drawFrame(overlay, kX, kY);
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0);
    EXPECT_EQ(overlay.frameTimes().size(), 6u);
}

}  // namespace
}  // namespace engine::overlay

// The windowed run on SDL's offscreen driver: every frame is drawn at the drawable's size,
// whatever happened to the window since the last one (resized, full screen toggled).

#include "engine/app/WindowedRun.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class WindowedRunTest : public tests::EngineTest {
protected:
    WindowedRunTest() {
        options.scene = "Windowed";
        options.frameTime = 1.0f / 60.0f;
        options.window.width = 200;
        options.window.height = 300;
        // Never on a screen either way; the offscreen driver only takes a shown window to
        // full screen.
        options.window.hidden = false;
        options.window.offscreen = true;
        options.window.swapInterval = 0;
    }
    ~WindowedRunTest() override { Screen::reset(); }

    WindowedOptions options;
};

// Queued as the window would queue it; the run reads it at its next frame.
void pressKey(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

TEST_F(WindowedRunTest, EveryFrameIsDrawnAtTheDrawablesSize) {
    // What is done to the window after a frame, before the next one.
    struct Step {
        const char* what;
        std::function<void(platform::Window&)> act;
    };
    const Step steps[] = {
        {"nothing", [](platform::Window&) {}},
        {"resized", [](platform::Window& w) { SDL_SetWindowSize(w.sdlWindow(), 260, 180); }},
        {"full screen by F11", [](platform::Window&) { pressKey(SDLK_F11); }},
        {"back by Alt+Enter", [](platform::Window&) { pressKey(SDLK_RETURN, KMOD_LALT); }},
    };
    options.frames = long(std::size(steps)) + 1;

    platform::Window* window = nullptr;
    std::vector<std::string> mismatches;
    std::vector<glm::ivec2> sizes;
    std::vector<bool> fullscreen;
    int frame = 0;
    WindowedHooks hooks;
    hooks.opened = [&](platform::Window& w) { window = &w; };
    hooks.afterDraw = [&](FrameLoop&, float) {
        const glm::ivec2 drawable = window->pixelSize();
        sizes.push_back(drawable);
        fullscreen.push_back(window->fullscreen());
        if (Screen::width() != drawable.x || Screen::height() != drawable.y)
            mismatches.push_back("frame " + std::to_string(frame) + " after " +
                                 (frame > 0 ? steps[frame - 1].what : "opening") + ": screen " +
                                 std::to_string(Screen::width()) + " x " +
                                 std::to_string(Screen::height()) + ", drawable " +
                                 std::to_string(drawable.x) + " x " + std::to_string(drawable.y));
        if (frame < int(std::size(steps)))
            steps[frame].act(*window);
        ++frame;
    };

    ASSERT_EQ(runWindowed(loop, options, hooks), 0) << testing::PrintToString(log.errors());
    EXPECT_TRUE(mismatches.empty()) << testing::PrintToString(mismatches);
    ASSERT_EQ(sizes.size(), std::size(steps) + 1);
    EXPECT_EQ(sizes[0], glm::ivec2(200, 300));
    EXPECT_EQ(sizes[2], glm::ivec2(260, 180)) << "the resize took effect";
    EXPECT_EQ(fullscreen, (std::vector<bool>{false, false, false, true, false}));
    EXPECT_NE(sizes[3], sizes[2]) << "full screen changed the drawable";
}

}  // namespace
}  // namespace engine

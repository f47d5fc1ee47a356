// The window's choice of SDL video driver: an offscreen window, once closed, leaves no trace
// on the next window, which goes to the display.

#include "engine/platform/window/Window.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::platform {
namespace {

// Sets or removes an environment variable for the scope, then puts the old value back.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const char* name) : name_(name) {
        if (const char* value = std::getenv(name))
            old_ = value;
        ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without a display SDL falls back to its offscreen driver anyway, so this needs one: ctest
// runs it on a virtual X server as well (see tests/CMakeLists.txt).
TEST(Window, AWindowThatWantsADisplayDoesNotInheritTheOffscreenDriver) {
    if (!displayAnnounced())
        GTEST_SKIP() << "needs a display (DISPLAY or WAYLAND_DISPLAY)";
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "SDL video already runs in this process; the driver is chosen at start";
    const ScopedEnvironment noDriverFromOutside("SDL_VIDEODRIVER");
    {
        const Window offscreen(WindowOptions::hiddenOffscreen(64, 64));
        ASSERT_EQ(Window::videoDriver(), "offscreen");
    }
    WindowOptions wantsADisplay;
    wantsADisplay.width = 64;
    wantsADisplay.height = 64;
    wantsADisplay.hidden = true;
    const Window window(wantsADisplay);
    EXPECT_NE(Window::videoDriver(), "offscreen");
}

}  // namespace
}  // namespace engine::platform

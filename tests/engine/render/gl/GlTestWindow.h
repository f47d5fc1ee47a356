#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/app/Screenshot.h"
#include "engine/core/Screen.h"
#include "engine/platform/window/Window.h"
#include "engine/render/gl/GlReadback.h"

namespace engine::tests {

// One hidden phone-sized window on SDL's offscreen driver (EGL, no display server) shared by
// every drawing test of the process; each test makes its own renderer in the shared context
// and draws into the bottom-left corner of the size it needs. The window stays open until the
// process ends, so the driver starts once per process, not once per test.
class GlTestWindow {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // Opens the window on first use.
    static void open() {
        if (window() != nullptr || !error().empty())
            return;
        try {
            window() =
                new platform::Window(platform::WindowOptions::hiddenOffscreen(kWidth, kHeight));
        } catch (const platform::WindowError& e) {
            error() = e.what();
        }
    }

    // Fails the test when the suite has no window, with SDL's reason.
    static void require() {
        ASSERT_TRUE(window() != nullptr) << "No offscreen OpenGL window: " << error();
    }

    // The bottom-left `size` pixels of the frame drawn so far, rows from the bottom.
    static Picture read(glm::ivec2 size) {
        Picture picture{size.x, size.y, {}};
        render::gl::readFramebuffer(size, picture.pixels);
        return picture;
    }

    static platform::Window*& window() {
        static platform::Window* w = nullptr;
        return w;
    }

private:
    static std::string& error() {
        static std::string text;
        return text;
    }
};

// Colour bytes compared with a tolerance, for the rounding of a software rasteriser.
inline ::testing::AssertionResult colorNear(std::span<const std::uint8_t, 4> actual,
                                            std::array<int, 3> expected, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(actual[i]) - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
                   << ") instead of (" << expected[0] << ", " << expected[1] << ", " << expected[2]
                   << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::tests

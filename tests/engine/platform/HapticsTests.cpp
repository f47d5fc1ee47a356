// The haptics stand-in: the logging kit headless, the desktop's rumble without a controller,
// and installing a kit for a while.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlHaptics.h"

namespace engine::platform {
namespace {

struct Line {
    HapticFeedback kind;
    // The wording expected after the "Haptics: " prefix; both logging tests build their expected
    // lines from it.
    const char* text;
};

constexpr Line kLines[] = {
    {HapticFeedback::Success, "success"},          {HapticFeedback::Failure, "failure"},
    {HapticFeedback::LightImpact, "light impact"}, {HapticFeedback::MediumImpact, "medium impact"},
    {HapticFeedback::HeavyImpact, "heavy impact"},
};

TEST(Haptics, HeadlessEachCallIsOnePlainLogLine) {
    LogCapture log;
    for (const Line& line : kLines)
        haptics().play(line.kind);
    // The whole log is compared in order, so an extra line or a repeated one fails the test as
    // surely as a missing one.
    std::vector<std::string> expected;
    for (const Line& line : kLines)
        expected.push_back(std::string("Haptics: ") + line.text);
    EXPECT_EQ(log.plain(), expected);
    EXPECT_TRUE(log.errors().empty());
}

TEST(Haptics, TheDesktopKitNeedsNoControllerAndThenLogs) {
    LogCapture log;
    SdlHaptics desktop;
    // SDL_NumJoysticks is asked only once the controller subsystem is running. It counts every
    // joystick, not just recognised controllers, so the test may skip more often than strictly
    // needed.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0 && SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a joystick is connected to this machine";
    for (const Line& line : kLines) {
        SCOPED_TRACE(line.text);
        desktop.play(line.kind);
        EXPECT_TRUE(log.contains(std::string("Haptics: ") + line.text + " (no game controller)"));
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST(Haptics, AnInstalledKitTakesTheCallsUntilItsScopeEnds) {
    // The recorder is declared outside the inner scope so that it outlives the ScopedHaptics
    // pointing calls at it, and can still be read afterwards.
    struct Recorder final : Haptics {
        std::vector<HapticFeedback> played;
        void play(HapticFeedback kind) override { played.push_back(kind); }
    } recorder;
    LogCapture log;
    {
        const ScopedHaptics installed(recorder);
        haptics().play(HapticFeedback::Failure);
        haptics().play(HapticFeedback::MediumImpact);
    }
    haptics().play(HapticFeedback::Success);
    EXPECT_EQ(recorder.played,
              (std::vector<HapticFeedback>{HapticFeedback::Failure, HapticFeedback::MediumImpact}));
    // Only the call made after the scope is logged. The two recorded calls went to the installed
    // kit instead of the logging one, not to both.
    EXPECT_EQ(log.plain(), std::vector<std::string>{"Haptics: success"});
}

}  // namespace
}  // namespace engine::platform

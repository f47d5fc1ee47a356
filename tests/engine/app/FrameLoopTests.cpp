// The frame loop feeding scripted input and app events to behaviours.

#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/EngineTest.h"

namespace {

using engine::tests::trace;

// Writes what it sees into the shared trace. Input that it polls is marked with the frame number,
// while app events are recorded by their order alone.
class Listener : public engine::Behaviour {
    ENGINE_TYPE("Test::Listener", engine::Behaviour)
public:
    void onFrame() override {
        const long frame = engine::Time::frameCount();
        if (engine::input::pointerWentDown())
            trace().push_back("down@" + std::to_string(frame));
        if (engine::input::pointerWentUp())
            trace().push_back("up@" + std::to_string(frame));
        if (engine::input::keyDown(engine::input::Key::Escape))
            trace().push_back("escape@" + std::to_string(frame));
    }
    void onAppPaused(bool paused) override { trace().push_back(paused ? "paused" : "resumed"); }
    void onFocusChanged(bool focused) override { trace().push_back(focused ? "focus" : "blur"); }
    void onAppQuit() override { trace().push_back("quit"); }
};

class Frames : public engine::tests::EngineTest {
protected:
    // The trace outlives a single test. GoogleTest builds a new fixture for each one, so clearing
    // here keeps earlier entries out of the comparison.
    Frames() { trace().clear(); }
};

TEST_F(Frames, ScriptedTouchesKeysAndAppEventsReachBehavioursOnTheirFrames) {
    engine::input::ScriptedInput script;
    // A tap takes two frames, down on 2 and up on 3. Frame 5 below carries two events, which must
    // arrive in the order they were scripted, so "blur" comes before "paused".
    script.tap(2, {270, 480}).press(4, engine::input::Key::Escape);
    script.appEvent(5, engine::input::AppEvent::FocusLost)
        .appEvent(5, engine::input::AppEvent::Paused)
        .appEvent(6, engine::input::AppEvent::Resumed)
        .appEvent(7, engine::input::AppEvent::Quit);
    loop.setInputSource(&script);
    engine::createObject("listener").addComponent<Listener>();
    frames(8);
    // The loop was given the address of a local, so it has to let go of the script before the test
    // returns.
    loop.setInputSource(nullptr);
    EXPECT_EQ(trace(), (std::vector<std::string>{"down@2", "up@3", "escape@4", "blur", "paused",
                                                 "resumed", "quit"}));
    EXPECT_TRUE(loop.quitRequested());
}

TEST_F(Frames, HeadlessTimeIsExactlyTheFixedFrameTime) {
    frames(60, 1.0f / 60.0f);
    EXPECT_EQ(engine::Time::frameCount(), 60);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), 1.0, 1e-5);
    engine::Time::setTimeScale(0.5f);
    // One second at full scale plus one at half scale makes 1.5 s of game time. The unscaled delta
    // keeps the whole frame time.
    frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(engine::Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(engine::Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-7f);
    EXPECT_NEAR(engine::Time::deltaTime(), 0.5f / 60.0f, 1e-7f);
}

TEST_F(Frames, ALongStallRunsAtMostTheCappedNumberOfPhysicsSteps) {
    // At 0.02 s a step, one second would call for 50 physics steps, so the cap decides how many
    // run.
    frames(1, 1.0f);
    EXPECT_EQ(loop.lastPhysicsSteps(), engine::FrameLoop::kMaxPhysicsStepsPerFrame);
    // Exactly one step's worth of time. If the steps skipped above were still owed, more than one
    // would run here.
    frames(1, 0.02f);
    EXPECT_EQ(loop.lastPhysicsSteps(), 1) << "the backlog was dropped";
}

}  // namespace

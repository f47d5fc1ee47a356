// Stepped routines: every kind of wait, time scale, and when a routine ends.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"

namespace {

using engine::tests::trace;

// Has no hooks of its own; it is there to own the routines that the tests start.
class Host : public engine::Behaviour {
    ENGINE_TYPE("Test::RoutineHost", engine::Behaviour)
};

// Both parameters are taken by value so that they live in the coroutine frame; a reference to a
// caller's temporary would dangle once the routine is suspended.
engine::Routine waitThen(engine::detail::WaitAwaiter wait, std::string label) {
    co_await wait;
    trace().push_back(label + "@" + std::to_string(engine::Time::frameCount()));
}

engine::Routine child(int frames) {
    for (int i = 0; i < frames; ++i)
        co_await engine::nextFrame();
    trace().push_back("child done@" + std::to_string(engine::Time::frameCount()));
}

engine::Routine parent() {
    // The child is not started through a host; awaiting it is what runs it.
    co_await child(2);
    trace().push_back("parent resumed@" + std::to_string(engine::Time::frameCount()));
}

engine::Routine waitFor(engine::AsyncOperation op) {
    co_await op;
    trace().push_back("op done@" + std::to_string(engine::Time::frameCount()));
}

// Never returns, so something outside has to end it, such as a stop or a deactivation. The first
// tick comes before the first wait, which is why the tests see tick@0.
engine::Routine ticker() {
    for (;;) {
        trace().push_back("tick@" + std::to_string(engine::Time::frameCount()));
        co_await engine::nextFrame();
    }
}

engine::Routine failing() {
    co_await engine::nextFrame();
    throw std::runtime_error("routine broke");
}

class Routines : public engine::tests::EngineTest {
protected:
    // The trace lives outside the fixture, so it is emptied here; otherwise lines from an earlier
    // test would be counted.
    Routines() : host(engine::createObject("host").addComponent<Host>()) { trace().clear(); }
    Host& host;
};

struct WaitCase {
    const char* name;
    engine::detail::WaitAwaiter (*make)();
    int expectedFrame;  // frames of 0.1 s each
};

TEST_F(Routines, EachWaitResumesOnItsFrame) {
    // A timed wait ends on the first frame whose summed time reaches it: 0.25 s is passed at 0.3
    // s, on frame 3, and 0.35 s at 0.4 s, on frame 4. A wait of zero still lasts until the next
    // frame.
    const WaitCase cases[] = {
        {"next frame", [] { return engine::nextFrame(); }, 1},
        {"game seconds", [] { return engine::seconds(0.25f); }, 3},
        {"real seconds", [] { return engine::realSeconds(0.35f); }, 4},
        {"zero seconds", [] { return engine::seconds(0.0f); }, 1},
        {"end of frame", [] { return engine::endOfFrame(); }, 1},
    };
    for (const WaitCase& c : cases) {
        trace().clear();
        // The cases share one world, so frame numbers keep growing and are measured from here.
        const long start = engine::Time::frameCount();
        host.startRoutine(waitThen(c.make(), c.name));
        // Two frames more than the longest wait, so a late second resume would show up as an extra
        // line.
        frames(6, 0.1f);
        ASSERT_EQ(trace().size(), 1u) << c.name;
        EXPECT_EQ(trace()[0], std::string(c.name) + "@" + std::to_string(start + c.expectedFrame))
            << c.name;
    }
}

TEST_F(Routines, GameSecondsStandStillAtTimeScaleZeroWhileRealSecondsComplete) {
    engine::Time::setTimeScale(0.0f);
    host.startRoutine(waitThen(engine::seconds(0.1f), "game"));
    host.startRoutine(waitThen(engine::realSeconds(0.1f), "real"));
    // Thirty frames add nothing to game time at scale 0, while real time reaches 0.1 s on frame 1.
    // Back at scale 1, frame 31 supplies the 0.1 s that the game wait needs.
    frames(30, 0.1f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"real@1"}));
    engine::Time::setTimeScale(1.0f);
    frames(1, 0.1f);
    EXPECT_EQ(trace(), (std::vector<std::string>{"real@1", "game@31"}));
}

TEST_F(Routines, AwaitingARoutineResumesWhenItEnds) {
    host.startRoutine(parent());
    frames(4);
    // Both lines carry frame 2: the parent goes on in the frame in which its child ends, without a
    // further wait.
    EXPECT_EQ(trace(), (std::vector<std::string>{"child done@2", "parent resumed@2"}));
}

TEST_F(Routines, AwaitingAnOperationResumesWhenItCompletes) {
    engine::AsyncOperation op = engine::AsyncOperation::start();
    host.startRoutine(waitFor(op));
    frames(3);
    EXPECT_TRUE(trace().empty());
    // op and the routine's copy share one completion state. Completing it between frames does not
    // resume the routine on the spot; that happens in the next frame, number 4.
    op.complete();
    frames(1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"op done@4"}));
}

TEST_F(Routines, DeactivatingTheObjectEndsItsRoutinesForGood) {
    engine::RoutineHandle handle = host.startRoutine(ticker());
    frames(1);
    host.sceneObject().setActive(false);
    // Ended by setActive itself, before another frame runs.
    EXPECT_FALSE(handle.isRunning());
    host.sceneObject().setActive(true);
    frames(3);
    EXPECT_EQ(trace(), (std::vector<std::string>{"tick@0", "tick@1"}));
}

TEST_F(Routines, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    host.startRoutine(ticker());
    host.setEnabled(false);
    frames(2);
    // Ticks at frames 0, 1 and 2.
    EXPECT_EQ(trace().size(), 3u);
}

TEST_F(Routines, StoppingByHandOrDestroyingEndsOnlyThatRoutine) {
    engine::RoutineHandle first = host.startRoutine(ticker());
    engine::SceneObject& other = engine::createObject("other");
    engine::RoutineHandle second =
        other.addComponent<Host>().startRoutine(waitThen(engine::seconds(1), "late"));
    // Stopped before a frame has run, yet tick@0 is in the trace: startRoutine runs the body up to
    // its first wait at once.
    host.stopRoutine(first);
    engine::destroy(other);
    frames(1);
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(world().routines().runningCount(), 0u);
    EXPECT_EQ(trace(), (std::vector<std::string>{"tick@0"}));
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsThatRoutineOnly) {
    engine::RoutineHandle broken = host.startRoutine(failing());
    host.startRoutine(ticker());
    frames(2);
    EXPECT_FALSE(broken.isRunning());
    // The ticker's lines from frames 0, 1 and 2: the exception thrown on frame 1 did not disturb
    // it.
    EXPECT_EQ(trace().size(), 3u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("routine broke"), std::string::npos);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    host.sceneObject().setActive(false);
    // A refused start gives back a handle that tests false and logs one error; nothing is thrown.
    EXPECT_FALSE(host.startRoutine(ticker()));
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace

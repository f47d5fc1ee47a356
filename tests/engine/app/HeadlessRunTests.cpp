// How a headless run ends: a hook that throws on every call leaves the run to its last frame
// with exit status 0; an exception that escapes a frame stops the run, which still shuts
// down with the quit hooks run and the preferences on disk.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/HeadlessRun.h"
#include "engine/core/Preferences.h"
#include "engine/core/TypeInfo.h"
#include "support/EngineTest.h"

namespace {

class ThrowingSpikes : public engine::Behaviour {
    ENGINE_TYPE("Test::ThrowingSpikes", engine::Behaviour)
public:
    static inline int calls = 0;
    void onTriggerEntered(engine::Collider&) override { fail(); }
    void onTriggerStayed(engine::Collider&) override { fail(); }
    void onTriggerLeft(engine::Collider&) override { fail(); }

private:
    static void fail() {
        ++calls;
        throw std::runtime_error("the spikes are broken");
    }
};

// Breaks the frame outside any hook, as a faulty engine module would.
class BrokenSystem : public engine::FrameSystem {
public:
    void animate(float) override {
        if (engine::Time::frameCount() == 5)
            throw std::runtime_error("the animation module broke");
    }
};

class QuitWatcher : public engine::Behaviour {
    ENGINE_TYPE("Test::QuitWatcher", engine::Behaviour)
public:
    void onAppQuit() override { engine::Preferences::setInt("quitSeen", 1); }
};

using HeadlessRuns = engine::tests::EngineTest;

TEST_F(HeadlessRuns, ATriggerHookThatAlwaysThrowsIsLoggedPerCallAndTheRunEndsNormally) {
    engine::registerType<ThrowingSpikes>();
    ThrowingSpikes::calls = 0;
    engine::HeadlessOptions options;
    options.scene = "ThrowingTrigger";
    options.frames = 120;

    EXPECT_EQ(engine::runHeadless(loop, options), 0);

    EXPECT_EQ(log.plain().back(), "Headless run ended after 120 frames");
    // 120 frames of 1/60 s are 100 physics steps: entered on the first, stayed on the others.
    EXPECT_EQ(ThrowingSpikes::calls, 100);
    const std::string where = " of Test::ThrowingSpikes on /Spikes: the spikes are broken";
    std::vector<std::string> expected(100, "Exception in onTriggerStayed" + where);
    expected.front() = "Exception in onTriggerEntered" + where;
    EXPECT_EQ(log.errors(), expected);
}

TEST_F(HeadlessRuns, AnExceptionEscapingAFrameShutsTheGameDownCleanly) {
    BrokenSystem broken;
    world().addSystem(broken);
    engine::SceneObject& watcher = engine::createObject("Watcher");
    watcher.addComponent<QuitWatcher>();
    world().keepAcrossLoads(watcher);
    engine::HeadlessOptions options;
    options.scene = "Quiet";
    options.frames = 60;

    EXPECT_EQ(engine::runHeadless(loop, options), 1);

    EXPECT_EQ(log.errors(),
              std::vector<std::string>{"Frame 5 stopped by an exception: the animation module "
                                       "broke; the game shuts down"});
    EXPECT_EQ(log.plain().back(), "Headless run ended after 4 frames");
    engine::Preferences::reloadForTesting();
    EXPECT_EQ(engine::Preferences::getInt("quitSeen"), 1) << "quit hooks ran, then the save";
    world().removeSystem(broken);
}

}  // namespace

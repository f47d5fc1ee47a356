// The demo scene from assets/, headless: it loads cleanly and its PLAY button plays the click
// when tapped, as a player would do it in the window.

#include <gtest/gtest.h>

#include <vector>

#include "engine/TempDir.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "game/GameTypes.h"

namespace {

class DemoScene : public ::testing::Test {
protected:
    DemoScene() {
        BrumelGame::registerGameTypes();
        engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        loop.setInputSource(&script);
    }
    ~DemoScene() override { loop.setInputSource(nullptr); }

    engine::AudioSource& playButtonSound() {
        engine::SceneObject* play = loop.world().findObject("/Canvas/Play");
        EXPECT_NE(play, nullptr);
        return *play->getComponent<engine::AudioSource>();
    }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::input::ScriptedInput script;
    engine::FrameLoop loop;
};

TEST_F(DemoScene, TappingPlayClicksAndATapElsewhereDoesNot) {
    // The button sits bottom-centre, 80 px up, 260 x 96 on the 540 x 960 reference screen.
    script.tap(10, {270.0f, 128.0f});  // on the button
    script.tap(40, {270.0f, 600.0f});  // on the scene, above the UI
    ASSERT_NE(loop.scenes().loadSceneNow("demo"), nullptr) << testing::PrintToString(log.errors());
    // The click lasts 25 ms: look at every frame for the frames it plays in.
    std::vector<int> playing;
    for (int frame = 0; frame < 60; ++frame) {
        loop.runFrame(1.0f / 60.0f);
        if (playButtonSound().isPlaying())
            playing.push_back(frame);
    }
    ASSERT_FALSE(playing.empty()) << "the tap on PLAY should have played its click";
    EXPECT_GE(playing.front(), 10);
    EXPECT_LE(playing.back(), 14) << "only the tap on the button plays it";
    EXPECT_TRUE(log.errors().empty()) << testing::PrintToString(log.errors());
}

}  // namespace

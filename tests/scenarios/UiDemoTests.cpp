// The UI demo scene from assets/, headless: its Sound switch turns the effects off for good (the
// preference saved, the group muted) and the next load starts with them off; its screen UI
// stays inside the safe area.

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"

namespace {

class UiDemoScene : public ::testing::Test {
protected:
    UiDemoScene() {
        BrumelGame::registerGameTypes();
        engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
        engine::Screen::reset();
        engine::Preferences::reloadForTesting();
    }
    ~UiDemoScene() override { engine::Screen::reset(); }

    // One run of the scene in a world of its own, with `script` as its touches.
    void run(engine::input::ScriptedInput& script, int frameCount) {
        engine::FrameLoop loop;
        loop.setInputSource(&script);
        ASSERT_NE(loop.scenes().loadSceneNow("ui"), nullptr)
            << testing::PrintToString(log.errors());
        for (int frame = 0; frame < frameCount; ++frame)
            loop.runFrame(1.0f / 60.0f);
        engine::SceneObject* sound = loop.world().findObject("/Canvas/Safe/Settings/Sound");
        ASSERT_NE(sound, nullptr);
        soundOn = sound->getComponent<engine::ui::Toggle>()->isOn();
        engine::SceneObject* top = loop.world().findObject("/Canvas/Safe/Top");
        topEdge = top->getComponent<engine::ui::RectTransform>()->worldCorners()[1].y;
        loop.setInputSource(nullptr);
    }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    bool soundOn = false;
    float topEdge = 0.0f;
};

TEST_F(UiDemoScene, TheSoundSwitchSavesItsStateAndMutesTheEffectsNowAndAtTheNextStart) {
    engine::input::ScriptedInput tap;
    tap.tap(5, {160.0f, 99.0f});  // the Sound switch, bottom left
    run(tap, 10);
    EXPECT_FALSE(soundOn);
    EXPECT_TRUE(engine::AudioGroup::named("SFX")->mute());
    EXPECT_FALSE(engine::AudioGroup::named("BGM")->mute());
    engine::Preferences::reloadForTesting();
    EXPECT_EQ(engine::Preferences::getInt("SFX", -1), 0) << "saved at once";

    engine::AudioGroup::named("SFX")->setMute(false);
    engine::input::ScriptedInput none;
    run(none, 1);
    EXPECT_FALSE(soundOn) << "the switch starts as it was left";
    EXPECT_TRUE(engine::AudioGroup::named("SFX")->mute()) << "and the effects start muted";
    EXPECT_TRUE(log.errors().empty()) << testing::PrintToString(log.errors());
    engine::AudioGroup::named("SFX")->setMute(false);
}

TEST_F(UiDemoScene, TheScreenUiKeepsClearOfTheSafeAreasInsets) {
    engine::input::ScriptedInput none;
    run(none, 1);
    const float fullScreenTop = topEdge;
    engine::Screen::setSafeAreaInsets({0, 34, 0, 44});
    run(none, 1);
    EXPECT_NEAR(topEdge, fullScreenTop - 44.0f, 0.01f);
}

}  // namespace

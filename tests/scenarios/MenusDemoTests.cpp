// The menus demo from assets/, headless, played as a player would: the home page opens once
// the start-up packages are in, a popup opens above it and closes, the second page replaces
// the home page, its carousel is flicked, a badge comes from the "prefabs" package, and the
// back key returns home. Each step shows in the menus' log lines, in order.

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuManager.h"
#include "framework/ui/ClampSlider.h"
#include "game/GameTypes.h"

namespace {

class MenusDemo : public ::testing::Test {
protected:
    MenusDemo() {
        BrumelGame::registerGameTypes();
        engine::audio::setDeviceKind(engine::audio::DeviceKind::Null);
        engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        loop.setInputSource(&script);
    }
    ~MenusDemo() override { loop.setInputSource(nullptr); }

    void play(int frames) {
        for (int frame = 0; frame < frames; ++frame)
            loop.runFrame(1.0f / 60.0f);
    }

    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    engine::input::ScriptedInput script;
    engine::FrameLoop loop;
};

TEST_F(MenusDemo, PagesThePopupTheCarouselAndTheBackKeyInOrder) {
    // Positions on the 540 x 960 reference screen, from the bottom left.
    script.tap(150, {270.0f, 185.0f});                           // POPUP
    script.tap(260, {270.0f, 400.0f});                           // CLOSE, in the popup's window
    script.tap(370, {270.0f, 305.0f});                           // NEXT PAGE
    script.drag(480, 0, {400.0f, 560.0f}, {340.0f, 560.0f}, 3);  // a quick flick to the left
    script.tap(560, {270.0f, 305.0f});                           // BADGE
    script.press(620, engine::input::Key::Escape, 2);            // back
    ASSERT_NE(loop.scenes().loadSceneNow("menus"), nullptr) << testing::PrintToString(log.errors());

    play(540);
    auto* carousel = loop.world().findObject("/Second/Carousel");
    ASSERT_NE(carousel, nullptr);
    EXPECT_EQ(carousel->getComponent<BrumelGameEngine::ClampSlider>()->currentIndex(), 1)
        << "the flick should have moved on to the second card";
    play(220);

    EXPECT_TRUE(
        log.inOrder({"Show Menu DemoHome", "Enter DemoHome", "Assign CurrentMenu to DemoHome",
                     "Enter DemoPopup", "Animation Open ended DemoPopup",
                     "Animation Close Started DemoPopup", "Leave DemoPopup", "Show Menu DemoSecond",
                     "Animation Close Started DemoHome", "Leave DemoHome", "Enter DemoSecond",
                     "Assign CurrentMenu to DemoSecond", "Show Menu DemoHome", "Leave DemoSecond",
                     "Enter DemoHome", "Assign CurrentMenu to DemoHome"}))
        << testing::PrintToString(log.plain());

    auto* menus = BrumelGameEngine::MenuManager::Instance();
    ASSERT_NE(menus->CurrentMenu.get(), nullptr);
    EXPECT_EQ(menus->CurrentMenu->nameID, "DemoHome");
    EXPECT_TRUE(menus->StackPopup.empty());
    EXPECT_NE(loop.world().findObject("/Badge Spot/Badge"), nullptr)
        << "the packaged badge was not cloned";
    EXPECT_TRUE(log.errors().empty()) << testing::PrintToString(log.errors());
}

}  // namespace

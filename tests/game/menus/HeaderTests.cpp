// The game's plain header: shown and hidden under its class name.
#include <gtest/gtest.h>

#include "engine/anim/AnimationControllerReader.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/menus/MenuManager.h"
#include "framework/menus/MenuTypes.h"
#include "game/menus/GameMenuTypes.h"
#include "game/menus/Header.h"
#include "support/EngineTest.h"

namespace BrumelGame::Menus {
namespace {

// Builds a bare header canvas by hand and takes it through the menu manager: registered when its
// object is activated, shown with a callback, then hidden and switched off. The fixture first
// registers the framework and game types and loads the shipped menu animation, which the header's
// controller component plays from. Opening and closing take several frames, so the test steps the
// loop until the state changes.
class HeaderTest : public engine::tests::EngineTest {
protected:
    HeaderTest() {
        BrumelGameEngine::registerFrameworkTypes();
        BrumelGameEngine::registerMenuTypes();
        registerGameMenuTypes();
        const auto shipped = std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / ".." / "assets" /
                             "animations" / "Menu.anim.json";
        engine::AssetLibrary::instance().add(
            "anim", "Menu",
            engine::readAnimationController(engine::readDataFile(shipped), shipped.string()));
    }
};

TEST_F(HeaderTest, RegistersUnderItsClassNameAndOpensInTheHeaderSlot) {
    engine::SceneObject& object = engine::createObject("Header Canvas");
    // The object stays inactive until the canvas, group and animation are all in place. Activation
    // then replaces the planted nameID and registers the header.
    object.setActive(false);
    object.addComponent<engine::ui::Canvas>();
    object.addComponent<engine::ui::CanvasGroup>();
    object.addComponent<engine::AnimationController>().controller =
        engine::AssetLibrary::instance().load<engine::AnimationControllerAsset>("Menu");
    Header& header = object.addComponent<Header>();
    header.nameID = "Set in the file";  // the class name wins
    object.setActive(true);

    auto& manager = *BrumelGameEngine::MenuManager::Instance();
    EXPECT_EQ(header.nameID, "Header");
    EXPECT_EQ(manager.GetMenu("Header"), &header);

    bool shown = false;
    manager.ShowHeader("Header", [&] { shown = true; });
    // The limit of 120 frames turns a callback that never comes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 120 && !shown; ++i)
        frames(1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(manager.CurrentHeader.get(), &header);
    EXPECT_TRUE(header.IsOpen());
    EXPECT_FALSE(header.isLocked());

    manager.HideHeader();
    for (int i = 0; i < 120 && !header.IsClosed; ++i)
        frames(1);
    // The object may be switched off slightly after IsClosed is set, so two more frames pass
    // before that check.
    frames(2);
    EXPECT_TRUE(header.IsClosed);
    EXPECT_FALSE(header.sceneObject().activeSelf());
}

}  // namespace
}  // namespace BrumelGame::Menus

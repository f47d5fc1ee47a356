// Menus that live in scenes of their own, the sweep of unused assets after every second
// menu-scene unload, and the scenes a menu depends on while it is shown.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/scene/SceneManager.h"

namespace BrumelGameEngine::tests {
namespace {

// An asset kind whose loads are counted: an asset loaded again after the sweep was dropped.
struct CountedAsset : engine::Asset {};

class MenuSceneTest : public MenuTest {
protected:
    MenuSceneTest() {
        engine::AssetLibrary::instance().registerLoader("menutest", [this](const std::string&) {
            ++loads;
            return std::make_shared<CountedAsset>();
        });
        manager().menuSceneToLoad = {"ShopMenu"};
        makeMenu("Home");
        frames(1);
        showPage("Home");
    }

    // Loads the counted asset and lets it go at once: only the library's cache holds it.
    int loadsAfterTouchingTheAsset() {
        engine::AssetLibrary::instance().load("menutest", "Probe");
        return loads;
    }

    engine::SceneManager& scenes() { return engine::SceneManager::current(); }
    int dependencies(const std::string& scene) {
        const auto found = manager().menuDependencies.find(scene);
        return found == manager().menuDependencies.end() ? 0 : found->second;
    }

    int loads = 0;
};

TEST_F(MenuSceneTest, AMenuInItsOwnSceneIsLoadedShownAndItsSceneUnloadedAfterItClosed) {
    ASSERT_EQ(loadsAfterTouchingTheAsset(), 1);
    ASSERT_FALSE(scenes().findScene("ShopMenu"));
    showPage("ShopMenu");
    ASSERT_TRUE(scenes().findScene("ShopMenu"));
    Menu* shop = manager().GetMenu("ShopMenu");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(manager().CurrentMenu.get(), shop);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(manager().sceneLoaded, std::vector<std::string>{"ShopMenu"});

    showPage("Home");
    ASSERT_TRUE(
        runUntil([&] { return !scenes().findScene("ShopMenu") && manager().sceneLoaded.empty(); }));
    frames(2);
    EXPECT_EQ(manager().GetMenu("ShopMenu"), nullptr) << "unregistered with its scene";
    EXPECT_TRUE(log.contains("UnRegister menu ShopMenu"));
    EXPECT_EQ(manager().counterScene, 1);
    EXPECT_EQ(loadsAfterTouchingTheAsset(), 1) << "no sweep after the first unload";

    // The second unload sweeps: the cached asset nothing holds is dropped and loads again.
    showPage("ShopMenu");
    showPage("Home");
    ASSERT_TRUE(
        runUntil([&] { return !scenes().findScene("ShopMenu") && manager().sceneLoaded.empty(); }));
    frames(2);
    EXPECT_EQ(manager().counterScene, 0);
    EXPECT_EQ(loadsAfterTouchingTheAsset(), 2);
}

TEST_F(MenuSceneTest, AMenuNeedsItsScenesWhileShownHoweverOftenItIsShown) {
    makeMenu("WithBackdrop", {.dependencies = {"Backdrop"}});
    makeMenu<RecordingPopup>("AlsoBackdrop", {.dependencies = {"Backdrop"}});
    frames(2);
    EXPECT_EQ(dependencies("Backdrop"), 0) << "not needed before it is shown";
    EXPECT_FALSE(scenes().findScene("Backdrop"));

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        showPage("WithBackdrop");
        EXPECT_EQ(dependencies("Backdrop"), 1);
        EXPECT_EQ(scenes().backgroundLoadingPriority(), engine::ThreadPriority::Low);
        ASSERT_TRUE(runUntil([&] { return scenes().findScene("Backdrop") != nullptr; }));

        // A second menu needing the same scene only counts.
        showPopup("AlsoBackdrop");
        EXPECT_EQ(dependencies("Backdrop"), 2);
        hidePopup(dynamic_cast<Popup*>(manager().GetMenu("AlsoBackdrop")));
        ASSERT_TRUE(runUntil([&] { return dependencies("Backdrop") == 1; }));
        frames(5);
        EXPECT_TRUE(scenes().findScene("Backdrop"));

        showPage("Home");
        EXPECT_EQ(dependencies("Backdrop"), 0);
        ASSERT_TRUE(runUntil([&] { return scenes().findScene("Backdrop") == nullptr; }));
    }

    manager().GetMenu("WithBackdrop")->Leave();  // a leave with nothing counted
    manager().RemoveDependencies("Backdrop");
    EXPECT_EQ(dependencies("Backdrop"), 0) << "never below 0";
    showPage("WithBackdrop");
    ASSERT_TRUE(runUntil([&] { return scenes().findScene("Backdrop") != nullptr; }));
}

}  // namespace
}  // namespace BrumelGameEngine::tests

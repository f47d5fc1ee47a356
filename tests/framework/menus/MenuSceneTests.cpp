// Menus that live in scenes of their own, the sweep of unused assets after every second
// menu-scene unload, and the scenes a menu depends on.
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

TEST_F(MenuSceneTest, AMenuLoadsTheScenesItNeedsAndLetsThemGoWhenItLeaves) {
    auto& menu = makeMenu("WithBackdrop", {.dependencies = {"Backdrop"}});
    EXPECT_EQ(scenes().backgroundLoadingPriority(), engine::ThreadPriority::Low);
    ASSERT_TRUE(runUntil([&] { return scenes().findScene("Backdrop") != nullptr; }));
    EXPECT_EQ(manager().menuDependencies.at("Backdrop"), 1);

    // A second menu needing the same scene only counts.
    makeMenu("AlsoBackdrop", {.dependencies = {"Backdrop"}});
    EXPECT_EQ(manager().menuDependencies.at("Backdrop"), 2);

    menu.Leave();
    EXPECT_EQ(manager().menuDependencies.at("Backdrop"), 1);
    frames(5);
    EXPECT_TRUE(scenes().findScene("Backdrop"));
    manager().GetMenu("AlsoBackdrop")->Leave();
    ASSERT_TRUE(runUntil([&] { return scenes().findScene("Backdrop") == nullptr; }));
}

}  // namespace
}  // namespace BrumelGameEngine::tests

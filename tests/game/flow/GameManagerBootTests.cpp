// The game manager from the boot scene to the main menu: the progress record it starts
// from, the level scene it loads (or falls back to), the splash wait and the boot screen.

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Transform.h"
#include "framework/persistence/PersistentDatasManager.h"
#include "game/flow/PlayerInfoFile.h"
#include "game/menus/ProgressBar.h"
#include "tests/game/flow/GameFlowTest.h"

namespace BrumelGame::tests {
namespace {

class GameManagerBoot : public GameFlowTest {};

TEST_F(GameManagerBoot, AFirstLaunchLoadsTheFirstLevelBehindTheBootScreenAndShowsTheMainMenu) {
    bootToMainMenu();
    EXPECT_EQ(game().saveDatas(), (SaveDatas{1, 0, false}));
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{"Level_001"});
    EXPECT_EQ(activeScene(), "Level_001");
    EXPECT_FALSE(sceneLoaded("entryScene"));
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // The boot screen is kept across the unload (its manager is), and goes with the menu.
    engine::SceneObject* screen = world().findObject("BootScreen");
    EXPECT_EQ(screen, nullptr) << "the boot screen's root is hidden";
    ProgressBar* bar = world().findObjectOfType<ProgressBar>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->progressBar->fillAmount(), 0.6f) << "the last progress shown";

    EXPECT_TRUE(log.contains("Awake GameManager"));
    EXPECT_TRUE(log.contains("Start GameManager"));
    EXPECT_TRUE(log.contains("Setup Notifications"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    ASSERT_NE(game().myUserDatasManager, nullptr);
    EXPECT_EQ(BrumelGameEngine::PersistentDatasManager::Instance()->GetUserDatasManager(),
              game().myUserDatasManager);
    EXPECT_FALSE(engine::files::exists(PlayerInfoFile::path())) << "nothing saved yet";
}

TEST_F(GameManagerBoot, TheMainMenuWaitsOutTheSplashTimeButNoMore) {
    loop.scenes().loadSceneNow("entryScene", engine::LoadMode::Additive);
    const double start = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(runUntil([&] { return log.contains("Show Menu MainMenu"); }));
    const double shown = engine::Time::realtimeSinceStartup() - start;
    EXPECT_GE(shown, 0.5) << "splashDuration of the fixture";
    EXPECT_LT(shown, 0.5 + 5.0 / 60.0);
}

TEST_F(GameManagerBoot, ALevelSceneAlreadyLoadedIsKeptAndTheBootSceneStillGoes) {
    loop.scenes().loadSceneNow("Level_001", engine::LoadMode::Additive);
    bootToMainMenu();
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{"Level_001"});
    EXPECT_EQ(activeScene(), "Level_001");
    EXPECT_FALSE(sceneLoaded("entryScene"));
    EXPECT_TRUE(log.contains("Show Menu MainMenu"));
}

TEST_F(GameManagerBoot, ALevelSceneThatCannotBeLoadedIsNamedAndTheFirstLevelPlays) {
    // The fixtures with a broken Level_002.
    const std::filesystem::path packaged = dataDir / "packaged";
    std::filesystem::create_directories(packaged / "scenes");
    for (const auto& file : std::filesystem::directory_iterator(fixtures() / "scenes"))
        std::filesystem::copy_file(file.path(), packaged / "scenes" / file.path().filename());
    engine::files::writeAtomically(packaged / "scenes" / "Level_002.scene.json",
                                   std::string_view("{ \"objects\": [ { \"name\": "));
    engine::paths::setPackagedDataPath(packaged);
    PlayerInfoFile::save({2, 0, false});

    bootToMainMenu();
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{"Level_001"});
    EXPECT_EQ(activeScene(), "Level_001");
    EXPECT_TRUE(log.containsError(
        "The level scene Level_002 could not be loaded: loading Level_001 instead"));
    bool fileNamed = false;
    for (const std::string& error : log.errors())
        fileNamed = fileNamed || error.find("Level_002.scene.json") != std::string::npos;
    EXPECT_TRUE(fileNamed) << "the loader names the broken file";
}

struct SavedLevelCase {
    int savedLevel;
    const char* scene;
    const char* error;  // part of the one error line, or "" for none
};

class GameManagerSavedLevel : public GameManagerBoot,
                              public testing::WithParamInterface<SavedLevelCase> {};

// The fixture's boot scene says 3 scenes, looping from 2, and only scenes 1 and 2 exist.
TEST_P(GameManagerSavedLevel, LoadsTheLevelsSceneOrFallsBackToTheFirst) {
    const SavedLevelCase& c = GetParam();
    PlayerInfoFile::save({c.savedLevel, 40, false});
    bootToMainMenu();
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{c.scene});
    EXPECT_EQ(activeScene(), c.scene);
    if (*c.error) {
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.error), std::string::npos) << log.errors()[0];
    } else {
        EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    }
    EXPECT_GE(game().saveDatas().level, 1);
    EXPECT_EQ(game().saveDatas().coins, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, GameManagerSavedLevel,
    testing::Values(SavedLevelCase{2, "Level_002", ""},
                    // A missing scene is named, and the first level is played instead.
                    SavedLevelCase{3, "Level_001", "The level scene Level_003 does not exist"},
                    SavedLevelCase{4, "Level_002", ""},  // 4 mod 3 = 1, raised to 2
                    SavedLevelCase{6, "Level_002", ""},  // a multiple of the last scene
                    // A damaged record: level 1, with an error naming the file.
                    SavedLevelCase{0, "Level_001", "playerInfo.dat is below 1"},
                    SavedLevelCase{-7, "Level_001", "The saved level -7"}));

TEST_F(GameManagerBoot, AnUnreadableProgressFileStartsANewRecord) {
    engine::files::writeAtomically(PlayerInfoFile::path(), std::vector<std::uint8_t>{0, 1, 2});
    bootToMainMenu();
    EXPECT_EQ(game().saveDatas(), SaveDatas{});
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{"Level_001"});
    EXPECT_TRUE(engine::files::exists(dataDir / "playerInfo.dat.unreadable"));
}

TEST_F(GameManagerBoot, WithoutALoadingBarTheOpenLevelStartsAtOnce) {
    // A level scene opened on its own, with a game manager and no boot screen.
    loop.scenes().loadSceneNow("Level_001", engine::LoadMode::Additive);
    engine::SceneObject& object = engine::createObject("GameManager");
    object.addComponent<GameManager>();
    ASSERT_TRUE(runUntil([&] { return game().isLevelStarted(); }));
    EXPECT_TRUE(log.contains("Start Level"));
    EXPECT_EQ(raceCalls().front(), "PrepareToRace");
    EXPECT_EQ(sceneLoads(), std::vector<std::string>{"Level_001"}) << "nothing else loads";
}

}  // namespace
}  // namespace BrumelGame::tests

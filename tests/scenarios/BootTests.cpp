// Boots the real game from assets/ headless, as the play command does.

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRun.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "framework/core/CoreManager.h"
#include "framework/core/GameVersionData.h"
#include "game/GameTypes.h"

namespace {

TEST(Boot, TheEntrySceneBootsItsManagersAndRuns) {
    engine::tests::TempDir dataDir;
    engine::LogCapture log;
    BrumelGame::registerGameTypes();
    engine::FrameLoop loop;
    engine::HeadlessOptions options;
    options.frames = 120;
    // No scene is named in the options, so the run picks the entry scene itself. A failed run
    // stops the test here, with the first logged error as its message, because the checks below
    // read what the run left behind.
    ASSERT_EQ(engine::runHeadless(loop, options), 0)
        << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(log.inOrder({"Awake Core Manager", "Headless run ended after 120 frames"}));
    EXPECT_EQ(engine::Time::frameCount(), 120);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Time::vSyncCount(), 0);
    // Read while the loop is still alive: the manager has to outlast the run itself.
    EXPECT_NE(BrumelGameEngine::CoreManager::Instance(), nullptr);
}

TEST(Boot, TheShippedVersionDataLoads) {
    auto data = BrumelGameEngine::GameVersionData::Load();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->gameVersion.empty());
}

TEST(Boot, AnUnknownSceneOrABadScriptFailsTheRun) {
    engine::tests::TempDir dataDir;
    // One capture spans both runs, so the count at the end adds up their errors: one for each
    // failure.
    engine::LogCapture log;
    BrumelGame::registerGameTypes();
    {
        // Each failure gets its own loop, so the second run does not start from what the first one
        // left.
        engine::FrameLoop loop;
        engine::HeadlessOptions options;
        options.scene = "NoSuchScene";
        EXPECT_EQ(engine::runHeadless(loop, options), 1);
    }
    {
        engine::FrameLoop loop;
        engine::HeadlessOptions options;
        // The directory is new and nothing writes this file, so it cannot exist. The scene stays
        // at its default, which leaves the script as the only cause of failure.
        options.inputFile = dataDir / "missing.json";
        EXPECT_EQ(engine::runHeadless(loop, options), 1);
    }
    EXPECT_EQ(log.errors().size(), 2u);
}

}  // namespace

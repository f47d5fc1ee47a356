// The lose popup (failures counted, retry and the back key) and the pause popup (resume, quit
// with no popup of the level left and the level loaded once, presses before it has opened).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/flow/PlayerInfoFile.h"
#include "tests/game/menus/GameScreensTest.h"

namespace BrumelGame::tests {
namespace {

using engine::platform::AnalyticsEventKind;
using Strings = std::vector<std::string>;

// Plays a level past its countdown, ends or pauses it, presses the buttons of the popup that comes
// up and checks what is left once the game is back on the main menu. A popup passes through two
// states, open and then ready, and several tests press in the gap between them. Level loads are
// compared with a count taken just before the press, because booting has already loaded levels.
class LevelPopupsTest : public GameScreensTest {
protected:
    LevelPopupsTest() { PlayerInfoFile::save({7, 100, false}); }

    void playing() {
        bootToMainMenu();
        startLevel();
        countDown();
    }
    // Waits until the game is back on the main menu with the level reloaded behind it.
    void backOnTheMainMenu() {
        // All four conditions must hold in the same frame, since the main menu can be the current
        // page while loading or a transition is still going on.
        ASSERT_TRUE(runUntil([&] {
            return currentPage() == "MainMenu" && !sceneLoaded("Loading") &&
                   !manager().isInMenuTransition && popups().empty();
        })) << "never back on the main menu";
        // The extra frames give a second load or a late popup time to show up before the caller
        // counts.
        frames(30);
    }
};

TEST_F(LevelPopupsTest, EachLossCountsAFailureAndRetryReloadsTheLevelOnce) {
    playing();
    game().IncreaseGolds(4);
    game().PlayerLoose();
    ASSERT_TRUE(runUntil([&] { return loseMenu->isReady; }));
    EXPECT_EQ(game().nbFailed, 1);
    EXPECT_EQ(gameServices.calls.back(), "lost 4");

    const int loads = loadsOf("Level_002");
    loseMenu->Retry();
    loseMenu->Retry();  // a second press while the first is under way
    backOnTheMainMenu();
    EXPECT_EQ(loadsOf("Level_002") - loads, 1);
    EXPECT_EQ(game().saveDatas().level, 7) << "a loss keeps the level";

    // The reload must not clear the failure count, so this second loss makes 1 + 1 = 2.
    startLevel();
    countDown();
    game().PlayerLoose();
    ASSERT_TRUE(runUntil([&] { return loseMenu->isReady; }));
    EXPECT_EQ(game().nbFailed, 2) << "two losses in a row";
}

TEST_F(LevelPopupsTest, TheBackKeyRetriesEvenWhileTheLosePopupIsOpening) {
    playing();
    game().PlayerLoose();
    ASSERT_TRUE(runUntil([&] { return loseMenu->IsOpen(); }));
    // The popup has to be caught between open and ready, or the test would not cover a key pressed
    // early.
    ASSERT_FALSE(loseMenu->isReady);
    const int loads = loadsOf("Level_002");
    loseMenu->BackTrigger();
    backOnTheMainMenu();
    EXPECT_EQ(loadsOf("Level_002") - loads, 1);
}

TEST_F(LevelPopupsTest, ResumeClosesThePauseAndRestartsTheClock) {
    playing();
    game().Pause(true);
    ASSERT_TRUE(runUntil([&] { return pausePopup->IsOpen(); }));
    // Had this press been taken, the popup would not become ready and stay the single open one.
    pausePopup->Resume();  // still opening: ignored
    ASSERT_TRUE(runUntil([&] { return pausePopup->isReady; }));
    EXPECT_EQ(popups(), Strings{"PausePopup"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    pausePopup->Resume();
    // The popup's closing and the clock's restart are awaited together, so neither order is
    // assumed.
    ASSERT_TRUE(runUntil([&] { return popups().empty() && engine::Time::timeScale() == 1.0f; }));
    EXPECT_TRUE(game().isLevelStarted());
    EXPECT_EQ(game().nbFailed, 0);
}

TEST_F(LevelPopupsTest, QuitFromThePauseCountsALossAndLeavesNoPopupOverTheMainMenu) {
    playing();
    game().IncreaseGolds(3);
    game().Pause(true);
    ASSERT_TRUE(runUntil([&] { return pausePopup->IsOpen(); }));
    pausePopup->QuitToMainMenu();  // still opening: ignored
    // One frame lets a wrongly accepted quit take effect before the level is checked.
    frames(1);
    EXPECT_TRUE(game().isLevelStarted());
    ASSERT_TRUE(runUntil([&] { return pausePopup->isReady; }));

    const int loads = loadsOf("Level_002");
    pausePopup->QuitToMainMenu();
    // No frame has run since the press, so the level ends within the call itself.
    EXPECT_FALSE(game().isLevelStarted());
    backOnTheMainMenu();
    EXPECT_FALSE(loseMenu->IsOpen()) << "the lose popup never opens on the way out";
    EXPECT_EQ(loadsOf("Level_002") - loads, 1) << "the level is loaded once";
    EXPECT_EQ(game().nbFailed, 1);
    EXPECT_EQ(gameServices.calls.back(), "lost 3");
    // Quitting is reported both as a skip and as a failure, once each, and the two name the level
    // differently.
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelSkip), Strings{"Level_7"});
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelFail), Strings{"7"});
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(game().isLevelStarted());
}

TEST_F(LevelPopupsTest, TheBackKeyDoesNotCloseThePausePopup) {
    playing();
    game().Pause(true);
    ASSERT_TRUE(runUntil([&] { return pausePopup->isReady; }));
    pausePopup->BackTrigger();
    // Closing takes frames, so the popup is checked only after thirty of them.
    frames(30);
    EXPECT_EQ(popups(), Strings{"PausePopup"});
}

}  // namespace
}  // namespace BrumelGame::tests

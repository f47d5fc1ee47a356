// The end screen of a won level: the level advanced and saved on entry, the coins banked
// once as coins x score, the coin flight capped at 20, the buttons swapped after it, and the
// screen without a collect phase.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/flow/PlayerInfoFile.h"
#include "tests/game/menus/GameScreensTest.h"

namespace BrumelGame::tests {
namespace {

// Wins levels through the real game flow and reads the results in three places: the screen's
// labels, the game's record in memory and the progress file.
class EndLevelMenuTest : public GameScreensTest {
protected:
    // Written before any test boots the game, so the boot loads level 7 with 100 coins; the
    // expected 8 and "100" below start from here.
    EndLevelMenuTest() { PlayerInfoFile::save({7, 100, false}); }

    // Plays the loaded level and wins it with `coins` and `score`.
    void win(int coins, int score) {
        // One test wins several levels in a single run of the game, so the score of the round
        // before is dropped first.
        game().ResetScore();
        startLevel();
        countDown();
        game().IncreaseGolds(coins);
        if (score > 0)
            game().IncreaseScore(score);
        game().EndOfLevel();
        ASSERT_TRUE(runUntil([&] { return endScreen->isReady; })) << "no end screen";
    }
    // Looks at the button's own active flag, not at whether its parents are active.
    bool collectShown() const { return endScreen->buttonCollect->sceneObject().activeSelf(); }
    bool nextShown() const { return endScreen->buttonNext->sceneObject().activeSelf(); }
};

TEST_F(EndLevelMenuTest, EnteringAdvancesTheLevelCountsTheGameAndClearsTheFailures) {
    bootToMainMenu();
    const int played = game().myUserDatasManager->GetNbGamePlayed();
    // Set to something other than 0 so that the clearing on entry can be seen.
    game().nbFailed = 2;
    startLevel();
    countDown();
    game().IncreaseGolds(12);
    game().EndOfLevel();
    ASSERT_TRUE(runUntil([&] { return endScreen->isReady; }));

    EXPECT_EQ(game().saveDatas().level, 8);
    EXPECT_EQ(PlayerInfoFile::load().level, 8) << "saved before any collect";
    EXPECT_EQ(game().myUserDatasManager->GetNbGamePlayed(), played + 1);
    EXPECT_EQ(game().nbFailed, 0);
    // Still the old total: the 12 collected coins are shown beside it and not yet added.
    EXPECT_EQ(endScreen->coins->text, "100");
    EXPECT_EQ(endScreen->coinsCollected->text, "12");
    EXPECT_EQ(endScreen->score->text, "X1") << "a score of 0 multiplies by 1";
    EXPECT_TRUE(collectShown());
    EXPECT_FALSE(nextShown());
    EXPECT_TRUE(endScreen->coins->transform().parent()->sceneObject()->activeSelf());
}

TEST_F(EndLevelMenuTest, CollectBanksCoinsTimesScoreOnceAndFliesAtMostTwentyCoins) {
    struct Case {
        int coins;
        int score;
        int banked;
        int flying;
    };
    // Score 0 counts as 1, so 7 coins bank 7. 15 x 3 banks 45 but flies only 20, 4 x 5 lands
    // exactly on the cap, and 0 x 2 banks and flies nothing.
    const Case cases[] = {{7, 0, 7, 7}, {15, 3, 45, 20}, {4, 5, 20, 20}, {0, 2, 0, 0}};
    bootToMainMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", score " + std::to_string(c.score));
        CoinLaunches::launched = 0;
        win(c.coins, c.score);
        // Taken anew for each case because the total carries on: 100, then 107, 152 and 172.
        const int before = game().saveDatas().coins;
        endScreen->Collect();
        EXPECT_FALSE(endScreen->buttonCollect->interactable);
        EXPECT_EQ(game().saveDatas().coins, before + c.banked);
        EXPECT_EQ(PlayerInfoFile::load().coins, before + c.banked);
        endScreen->Collect();  // a second press, or a wired call besides the button
        EXPECT_EQ(game().saveDatas().coins, before + c.banked) << "banked once";

        // The wait grows with the number of coins, up to 22 frames for 20, which is still far
        // short of the button swap.
        frames(c.flying + 2);
        EXPECT_EQ(CoinLaunches::launched, c.flying);
        for (const MoveObjectUITo* coin : coinsOut()) {
            // A flying coin hangs under the end screen and heads for the coin icon's position.
            EXPECT_EQ(coin->transform().parent(), &endScreen->transform());
            EXPECT_EQ(coin->endPosition, endScreen->gotoCoins->transform().position());
        }
        EXPECT_TRUE(collectShown()) << "the buttons swap 1.8 s after the flight";
        // At 60 frames a second the 1.8 s delay is 108 frames, so 120 pass it with some margin.
        frames(120);  // 2 s
        EXPECT_FALSE(collectShown());
        EXPECT_TRUE(nextShown());
        EXPECT_EQ(endScreen->coins->text, std::to_string(before + c.banked));
        frames(60);
        EXPECT_EQ(CoinLaunches::launched, c.flying) << "no more coins fly";
        quitToMainMenu();
    }
}

TEST_F(EndLevelMenuTest, TheButtonsSwapInRealTimeWhileTheGameIsPaused) {
    bootToMainMenu();
    win(3, 0);
    engine::Time::setTimeScale(0.0f);
    endScreen->Collect();
    // 3 coins and 2 spare frames, then 2 s. With a time scale of 0, game time stands still, so a
    // delay counted in it would never end.
    frames(5 + 120);
    EXPECT_TRUE(nextShown());
}

TEST_F(EndLevelMenuTest, WithoutACollectPhaseOnlyTheNextButtonShows) {
    endScreen->haveCollectGoldPhase = false;
    bootToMainMenu();
    win(9, 2);
    EXPECT_FALSE(collectShown());
    EXPECT_TRUE(nextShown());
    EXPECT_FALSE(endScreen->coins->transform().parent()->sceneObject()->activeSelf());
    // 9 x 2 = 18 would have been banked by a collect; the level still advances without one.
    EXPECT_EQ(game().saveDatas().coins, 100) << "nothing banked by the screen";
    EXPECT_EQ(game().saveDatas().level, 8);
}

TEST_F(EndLevelMenuTest, NextLeadsToTheMainMenuWithTheNextLevelLoaded) {
    bootToMainMenu();
    win(2, 0);
    endScreen->Collect();
    frames(130);
    // The scene may have been loaded before, so only the difference across the return to the menu
    // is checked.
    const int loadsBefore = loadsOf("Level_002");
    endScreen->QuitToMain();
    // The page name alone is not enough: the loading scene must be gone and the menu transition
    // over before the loads are counted.
    ASSERT_TRUE(runUntil([&] {
        return currentPage() == "MainMenu" && !sceneLoaded("Loading") &&
               !manager().isInMenuTransition;
    }));
    // 8 mod 3 = 2, which gives "Level_002".
    EXPECT_EQ(loadsOf("Level_002") - loadsBefore, 1) << "level 8 plays scene 2 of 3";
    EXPECT_TRUE(popups().empty());
}

}  // namespace
}  // namespace BrumelGame::tests

// The game manager in a level: start and countdown, coins, fever and score, the win, the
// losses, pause and the way back to the main menu.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/InputSource.h"
#include "game/flow/PlayerInfoFile.h"
#include "tests/game/flow/GameFlowTest.h"

namespace BrumelGame::tests {
namespace {

using engine::platform::AnalyticsEventKind;
using Strings = std::vector<std::string>;

// Drives the game manager through its public calls and reads the effects from the recorders: race
// calls, header, analytics, game services, popups and the engine's time scale. A test boots to the
// main menu first, then starts a level, and runs the countdown out only where the race itself
// matters. State flags and analytics are checked right after a call, but pages and popups open
// over several frames and have to be waited for. The saved record must be on disk before the boot,
// which is why the constructor writes it.
class GameManagerLevel : public GameFlowTest {
protected:
    GameManagerLevel() {
        // 7 mod 3 is 1, which lies below the scene the loop starts from, so it is raised to 2.
        PlayerInfoFile::save({7, 100, false});  // level 7 plays scene 2 of the fixture's 3
    }
    // The race registers itself when its scene creates it, so this needs a loaded level scene.
    engine::Behaviour* runner() { return LevelRace::Instance()->playerRunner(); }
};

// Pressing play resets the coins, prepares the race and reports the start at once, but the level
// counts as started only after the header has opened. Until then the time scale is 0.
TEST_F(GameManagerLevel, PlayStopsTheClockWhileTheHeaderOpensThenCountsDownOnce) {
    bootToMainMenu();
    // A leftover from an earlier run, so that the reset to 0 can be seen.
    game().nbGolds = 9;
    game().StartLevel();
    EXPECT_EQ(game().nbGolds, 0);
    EXPECT_EQ(raceCalls(), Strings{"PrepareToRace"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelStart), Strings{"Level_7"});
    EXPECT_EQ(gameServices.calls, Strings{"started 7"});
    EXPECT_TRUE(log.contains("Start Level"));

    ASSERT_TRUE(runUntil([&] { return game().isLevelStarted(); }));
    EXPECT_EQ(game().hud.get(), hud);
    EXPECT_EQ(hud->golds, "x0");
    EXPECT_EQ(hud->levelFill, 0.0f);
    EXPECT_TRUE(hud->countdownShown);
    EXPECT_EQ(hud->countdown, "READY!");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(game().canPauseGame);

    // The text changes when one second is left, and the header keeps the countdown visible until
    // the timer reaches 0.
    ASSERT_TRUE(runUntil([&] { return game().timerStartChrono <= 1.0f; }));
    EXPECT_EQ(hud->countdown, "GOOO!");
    EXPECT_TRUE(hud->countdownShown);
    EXPECT_EQ(raceCalls(), Strings{"PrepareToRace"});
    countDown();
    EXPECT_FALSE(hud->countdownShown);
    // A further 60 frames would reveal a StartRace repeated after the timer has run out.
    frames(60);
    EXPECT_EQ(raceCalls(), (Strings{"PrepareToRace", "StartRace"}));
}

TEST_F(GameManagerLevel, WithoutTheCountdownTheRaceStartsWhenTheHeaderHasOpened) {
    bootToMainMenu();
    // Has to be set before play is pressed, since StartRace is already recorded by the time the
    // level counts as started.
    game().useStartChrono = false;
    startLevel();
    EXPECT_EQ(raceCalls(), (Strings{"PrepareToRace", "StartRace"}));
    EXPECT_FALSE(hud->countdownShown);
    frames(180);
    EXPECT_EQ(raceCalls().size(), 2u);
}

TEST_F(GameManagerLevel, CoinsFeverAndScoreShowOnTheHeader) {
    bootToMainMenu();
    startLevel();
    GameManager& g = game();
    g.IncreaseGolds(12);
    EXPECT_EQ(hud->golds, "x12");
    g.DecreaseGolds(5);
    EXPECT_EQ(g.nbGolds, 7);
    // 7 - 50 would be -43; the count stops at 0, which also gives the fever steps below a known
    // start.
    g.DecreaseGolds(50);
    EXPECT_EQ(g.nbGolds, 0) << "never below 0";
    EXPECT_EQ(hud->golds, "x0");

    // With the defaults the fourth step pays 5 coins and empties the gauge; the eighth again.
    const float fills[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 0.0f};
    // Each step adds a quarter. The fourth would fill the gauge, so the header shows 0 again and
    // the coins go from 0 to 5; the eighth takes them to 10.
    for (int step = 0; step < 8; ++step) {
        g.IncreaseFever();
        EXPECT_FLOAT_EQ(hud->feverFill, fills[step]) << "step " << step + 1;
        EXPECT_EQ(g.nbGolds, step < 3 ? 0 : step < 7 ? 5 : 10) << "step " << step + 1;
    }
    EXPECT_EQ(g.nbFever, 0);
    // One animation for each full gauge; the 12 coins added directly played none.
    EXPECT_EQ(hud->collectAnimations, 2);
    EXPECT_EQ(hud->golds, "x10");

    // GetScore also stores the 1 it returns, so adding 2 afterwards shows X3 and not X2.
    EXPECT_EQ(g.GetScore(), 1) << "a score of 0 counts as 1";
    EXPECT_EQ(g.score, 1);
    g.IncreaseScore(2);
    EXPECT_EQ(hud->scoreText, "X3");
    g.ResetScore();
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(hud->scoreText, "X0");
}

// EndOfLevel clears the started flag, disables the runner and reports the win before the end page
// is up. The coins and the score at that moment, 6 and 2, go out as golds and nbKills.
TEST_F(GameManagerLevel, AWinShowsTheEndScreenOnceAndStopsThePlayersRunner) {
    bootToMainMenu();
    startLevel();
    countDown();
    game().IncreaseGolds(6);
    game().IncreaseScore(2);
    game().EndOfLevel();
    EXPECT_TRUE(log.contains("End Of Level"));
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_FALSE(runner()->enabled());
    ASSERT_EQ(analyticsNames(AnalyticsEventKind::LevelComplete), Strings{"Level_7"});
    const engine::platform::AnalyticsData expected{{"golds", std::int64_t{6}},
                                                   {"nbKills", std::int64_t{2}}};
    EXPECT_EQ(analytics.events.back().data, expected);
    EXPECT_EQ(gameServices.calls.back(), "won 6");

    // A second end, or a loss after the win, does nothing.
    const std::size_t events = analytics.events.size();
    game().EndOfLevel();
    game().PlayerLoose();
    game().RaceLost();
    EXPECT_EQ(analytics.events.size(), events);
    EXPECT_FALSE(log.contains("Loose"));
    ASSERT_TRUE(runUntil([&] { return currentPage() == "EndLevelMenu"; }));
    EXPECT_TRUE(popups().empty());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The loss comes before the countdown has run out, so PlayerLoose also sets the timer to 0.
// Whichever end comes first decides the level: the later win and the second loss add no event.
TEST_F(GameManagerLevel, ALossOpensTheLosePopupAndEndsTheLevelOnce) {
    bootToMainMenu();
    startLevel();
    game().PlayerLoose();
    EXPECT_TRUE(log.contains("Loose"));
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_EQ(game().timerStartChrono, 0.0f);
    EXPECT_FALSE(runner()->enabled());
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelFail), Strings{"7"}) << "the bare number";
    ASSERT_TRUE(runUntil([&] { return popups() == Strings{"LooseMenu"}; }));
    game().EndOfLevel();
    game().PlayerLoose();
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelFail).size(), 1u);
    EXPECT_TRUE(analyticsNames(AnalyticsEventKind::LevelComplete).empty());
    // Long enough for a second popup to join the stack if one had been requested.
    frames(60);
    EXPECT_EQ(popups(), Strings{"LooseMenu"});
}

TEST_F(GameManagerLevel, ARaceLostStopsTheClockAndGoesThroughTheLoss) {
    bootToMainMenu();
    startLevel();
    countDown();
    game().RaceLost();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelFail), Strings{"7"});
    // The popup has to open although the time scale is 0, so its opening cannot depend on scaled
    // time.
    ASSERT_TRUE(runUntil([&] { return popups() == Strings{"LooseMenu"}; }));
    // Nothing of the level can pause the main menu now.
    loop.setPaused(true);
    loop.setPaused(false);
    frames(30);
    EXPECT_EQ(popups(), Strings{"LooseMenu"});

    // Retry: the popup goes, the level scene is loaded again behind "Loading", the clock runs.
    quitToMainMenu();
    EXPECT_TRUE(popups().empty());
    // The first entry is the load at boot, the second the reload on the way back.
    EXPECT_EQ(sceneLoads(), (Strings{"Level_002", "Level_002"}));
    EXPECT_EQ(activeScene(), "Level_002");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameManagerLevel, SendingTheAppToTheBackgroundPausesOnceWhilePausingIsAllowed) {
    bootToMainMenu();
    loop.setPaused(true);  // in the main menu: no level to pause
    loop.setPaused(false);
    frames(30);
    EXPECT_TRUE(popups().empty());

    startLevel();  // during the countdown
    loop.setPaused(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(runUntil([&] { return popups() == Strings{"PausePopup"}; }));
    loop.setPaused(false);
    loop.setPaused(true);  // already paused: nothing more
    frames(30);
    EXPECT_EQ(popups(), Strings{"PausePopup"});
    const float timerWhilePaused = game().timerStartChrono;
    frames(30);
    EXPECT_EQ(game().timerStartChrono, timerWhilePaused) << "the countdown stands still";

    // The popup is closed first; Pause(false) then sets the time scale back to 1, without which
    // the countdown below would never end.
    hidePopup(nullptr);
    game().Pause(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    countDown();

    game().canPauseGame = false;  // the player's runner died
    // The loop was last set to paused, so it is released first to make the next call a real
    // change.
    loop.setPaused(false);
    loop.setPaused(true);
    frames(30);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Holds the P key while asked to.
struct PKey final : engine::input::InputSource {
    bool held = false;
    void poll(long, engine::input::RawInput& out) override {
        if (held)
            out.setKey(engine::input::Key::P);
    }
};

TEST_F(GameManagerLevel, ThePKeyPausesARunningLevelOnly) {
    PKey key;
    loop.setInputSource(&key);
    // Booting with the key source in place lets the same key be tried in the menu and then in the
    // level.
    bootToMainMenu();
    key.held = true;
    frames(2);
    key.held = false;
    frames(30);
    EXPECT_TRUE(popups().empty()) << "no level runs in the main menu";

    startLevel();
    key.held = true;
    frames(1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    frames(30);  // held on, and the clock stands still: no second pause
    key.held = false;
    frames(30);
    EXPECT_EQ(popups(), Strings{"PausePopup"});
    // The key is a local and is destroyed before the fixture's loop, which must not keep a pointer
    // to it.
    loop.setInputSource(nullptr);
}

// AbandonLevel reports the loss and counts it in nbFailed without opening the lose popup, so the
// pause popup is the only one to close. The return starts from the callback of HidePopup, not
// beside it.
TEST_F(GameManagerLevel, QuittingFromPauseCountsALossAndLeavesNoPopupOverTheMainMenu) {
    bootToMainMenu();
    startLevel();
    countDown();
    game().Pause(true);
    ASSERT_TRUE(runUntil([&] { return popups() == Strings{"PausePopup"}; }));
    // The pause popup's quit: the level is abandoned, then the popup closes and goes back.
    game().AbandonLevel();
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_EQ(game().nbFailed, 1);
    EXPECT_EQ(analyticsNames(AnalyticsEventKind::LevelFail), Strings{"7"});
    EXPECT_EQ(gameServices.calls.back(), "lost 0");
    manager().HidePopup(nullptr, false, [this] { game().StartQuitToMainMenu(); });
    ASSERT_TRUE(runUntil([&] { return currentPage() == "MainMenu" && !sceneLoaded("Loading"); }));
    // Gives a late popup or a second reload time to show up before the checks.
    frames(60);
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(sceneLoads(), (Strings{"Level_002", "Level_002"})) << "loaded once more";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    const Strings looseHooks = hooksOf("LooseMenu");
    EXPECT_EQ(std::find(looseHooks.begin(), looseHooks.end(), "Enter"), looseHooks.end())
        << "the lose popup never opened";
}

TEST_F(GameManagerLevel, ASecondReturnToTheMainMenuWhileOneRunsIsIgnored) {
    bootToMainMenu();
    startLevel();
    game().PlayerLoose();
    // The return begins without waiting for the lose popup. The second call only logs; had it run
    // too, sceneLoads would hold a third entry.
    game().StartQuitToMainMenu();
    game().StartQuitToMainMenu();
    EXPECT_TRUE(log.contains("Already going back to the main menu"));
    ASSERT_TRUE(runUntil([&] { return currentPage() == "MainMenu" && !sceneLoaded("Loading"); }));
    frames(60);
    EXPECT_EQ(sceneLoads(), (Strings{"Level_002", "Level_002"}));
    EXPECT_FALSE(game().isLevelStarted());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// ContinueRace on the game manager restores the time scale, marks the level as started and sets
// the countdown to 2 seconds. The player is put back once, and StartRace is not called a second
// time.
TEST_F(GameManagerLevel, ARaceContinuedAfterALossCountsDownAgainAndGoesOn) {
    bootToMainMenu();
    startLevel();
    countDown();
    game().IncreaseScore(1);  // a kill before the loss
    game().RaceLost();
    game().ContinueRace();
    EXPECT_TRUE(game().isLevelStarted());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(game().timerStartChrono, 2.0f);
    EXPECT_EQ(hud->countdown, "READY!");
    EXPECT_TRUE(hud->countdownShown);
    countDown();
    EXPECT_EQ(raceCalls(), (Strings{"PrepareToRace", "StartRace", "ReturnPlayerToLastGoodPosition",
                                    "ContinueRace"}));
}

// saveDatas() hands out the live record, so the edits stay in memory until Save writes them. Both
// values differ from the 7 and 100 saved by the fixture, so the file read back must be the new
// one.
TEST_F(GameManagerLevel, SaveWritesTheRecordThatTheNextRunReads) {
    bootToMainMenu();
    game().saveDatas().level = 8;
    game().saveDatas().coins = 345;
    game().Save();
    EXPECT_EQ(PlayerInfoFile::load(), (SaveDatas{8, 345, false}));
}

}  // namespace
}  // namespace BrumelGame::tests

// The in-game header: what entering it resets, the labels, gauges and countdown the game
// manager writes through it, the fever coin burst, the skip button only where skipping works,
// the pause button and the tutorial hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "game/flow/PlayerInfoFile.h"
#include "tests/game/menus/GameScreensTest.h"

namespace BrumelGame::tests {
namespace {

// Boots the game to its main menu, plants stale values or switches on the header and the game
// manager, then opens the level or the page and reads the widgets back. Setup comes before the
// header is entered, because entering is what resets the labels and applies the switches. The
// later tests drive the open header through the manager's counters, the button handlers and single
// frames. The header, the game and the frame helpers come from the shared screen fixture.
class HeaderInGameTest : public GameScreensTest {
protected:
    // The save is written before a test boots the game, and its 7 is the level that the label
    // checks expect.
    HeaderInGameTest() { PlayerInfoFile::save({7, 100, false}); }

    bool shown(const engine::Ref<engine::SceneObject>& object) const {
        return object->activeSelf();
    }
};

TEST_F(HeaderInGameTest, EnteringResetsTheCountersAndShowsTheLevel) {
    bootToMainMenu();
    // Each planted value differs from the one expected after entering, so a reset that did nothing
    // would fail the checks.
    header->nbGoldsText->text = "x99";
    header->currentScore->text = "X4";
    header->fillLevel->setFillAmount(0.7f);
    header->controllerContainer->setActive(true);
    startLevel();
    EXPECT_EQ(header->nameID, "HeaderInGame");
    EXPECT_EQ(game().hud.get(), header) << "the manager binds the header as its InGameHud";
    EXPECT_EQ(header->levelText->text, "Level 7");
    // The saved level is 7, so the next one reads 7 + 1 = 8.
    EXPECT_EQ(header->nextLevel->text, "8");
    EXPECT_EQ(header->nbGoldsText->text, "x0");
    EXPECT_EQ(header->currentScore->text, "X0");
    EXPECT_EQ(header->fillLevel->fillAmount(), 0.0f);
    EXPECT_FALSE(shown(header->controllerContainer));
    EXPECT_FALSE(shown(header->ioBattleUiEelements)) << "race elements are off by default";
    EXPECT_FALSE(shown(header->feverElements)) << "the fever gauge is off by default";
}

TEST_F(HeaderInGameTest, TheManagersCoinsScoreAndFeverShowOnTheHeader) {
    bootToMainMenu();
    // The switch has to be on before startLevel, since the gauge must already be showing right
    // after it.
    game().useFeverUiElements = true;
    header->fillFever->setFillAmount(0.9f);
    startLevel();
    EXPECT_TRUE(shown(header->feverElements));
    EXPECT_EQ(header->fillFever->fillAmount(), 0.0f);

    game().IncreaseGolds(12);
    // Coins carry a lower-case x and the score an upper-case X, and the comparisons are exact.
    EXPECT_EQ(header->nbGoldsText->text, "x12");
    game().IncreaseScore(3);
    EXPECT_EQ(header->currentScore->text, "X3");
    game().IncreaseFever();
    game().IncreaseFever();
    // Two steps from empty fill half the gauge, which is still short of the step that pays the
    // bonus.
    EXPECT_FLOAT_EQ(header->fillFever->fillAmount(), 0.5f);
}

TEST_F(HeaderInGameTest, TheCountdownReadsReadyThenGoThenHides) {
    bootToMainMenu();
    startLevel();
    EXPECT_TRUE(header->startChrono->enabled());
    EXPECT_EQ(header->startChrono->text, "READY!");
    // Stops on the first frame with one second or less to go, so the label must have changed by
    // that same frame.
    ASSERT_TRUE(runUntil([&] { return game().timerStartChrono <= 1.0f; }));
    EXPECT_EQ(header->startChrono->text, "GOOO!");
    EXPECT_TRUE(header->startChrono->enabled());
    countDown();
    EXPECT_FALSE(header->startChrono->enabled());
}

TEST_F(HeaderInGameTest, ARaceHeaderNamesThePlayerAndFourRunnersFromTheTable) {
    bootToMainMenu();
    game().useIoUiElements = true;
    // Two names for four runners means that at least two of them share one, so repeats are allowed
    // and the checks accept either name.
    header->poolOfName = {"Mia", "Leo"};
    // The pips are lit first, so finding them dark later proves that entering the header put them
    // out.
    for (auto& pip : header->indic)
        pip->setEnabled(true);
    startLevel();
    EXPECT_TRUE(shown(header->ioBattleUiEelements));
    for (const auto& pip : header->indic)
        EXPECT_FALSE(pip->enabled());
    // Entry 0 belongs to the player and its name is not in the table, so the loop over the runners
    // starts at 1.
    EXPECT_EQ(header->nameAlive[0]->text, "Player One");
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_TRUE(header->nameAlive[i]->text == "Mia" || header->nameAlive[i]->text == "Leo")
            << "entry " << i << " reads " << header->nameAlive[i]->text;
}

TEST_F(HeaderInGameTest, TheShippedNameTableHoldsTwentyOneNames) {
    // A fresh header outside any scene shows the built-in table, untouched by the replacement made
    // in the race test.
    EXPECT_EQ(Menus::HeaderInGame().poolOfName.size(), 21u);
}

TEST_F(HeaderInGameTest, TheFeverBonusFliesFiveCoinsFromTheGaugeToTheCounter) {
    bootToMainMenu();
    game().useFeverUiElements = true;
    startLevel();
    for (int i = 0; i < game().nbFeverMax; ++i)
        game().IncreaseFever();  // the last step pays the bonus and starts the burst
    // The count of golds starts at 0, so equality means the bonus was paid exactly once.
    EXPECT_EQ(game().nbGolds, game().nbGoldsByFever);
    EXPECT_EQ(CoinLaunches::launched, 1) << "the first leaves at once";
    frames(1);
    EXPECT_EQ(CoinLaunches::launched, 2) << "then one a frame";
    // Three more frames bring 2 up to 5; the other three prove that the burst stops there.
    frames(6);
    EXPECT_EQ(CoinLaunches::launched, 5);
    const auto out = coinsOut();
    // Without this guard an empty list would let the loop below pass with no coin checked.
    ASSERT_FALSE(out.empty());
    for (const MoveObjectUITo* coin : out) {
        EXPECT_EQ(coin->transform().parent(), &header->transform());
        EXPECT_FLOAT_EQ(coin->transform().localScale().x, 0.2f);
        EXPECT_EQ(coin->endPosition, header->nbGoldsText->transform().position());
    }
}

TEST_F(HeaderInGameTest, TheSkipButtonShowsAfterTwoLossesOnlyWhereABalanceControllerSkips) {
    struct Case {
        int nbFailed;
        bool balanceLevel;
        bool shown;
    };
    // One loss is too few, two are enough with a balance controller, and two without one still
    // leave the button hidden.
    const Case cases[] = {{1, true, false}, {2, true, true}, {2, false, false}, {0, false, false}};
    bootToMainMenu();
    for (const Case& c : cases) {
        FakeBalance* balance =
            c.balanceLevel ? &engine::createObject("Balance").addComponent<FakeBalance>() : nullptr;
        game().nbFailed = c.nbFailed;
        // The button starts in the opposite state, so opening the page has to set it in each case.
        header->buttonSkip->setActive(!c.shown);
        showPage("HeaderInGame");
        EXPECT_EQ(shown(header->buttonSkip), c.shown)
            << "failed " << c.nbFailed << ", balance " << c.balanceLevel;
        // Without a balance controller these two calls only have to return; with one they must
        // reach it in this order and be the only calls it receives.
        header->SkipLevel();
        header->Ready();
        if (balance) {
            EXPECT_EQ(balance->calls, (std::vector<std::string>{"SkipLevel", "Ready"}));
            // The controller goes before the next case, which may need a level without one.
            engine::destroy(balance->sceneObject());
        }
        // Leaving the page makes the next showPage a new entry, and the button is decided on
        // entry.
        showPage("MainMenu");
    }
}

TEST_F(HeaderInGameTest, TheBalanceLevelCanShowTheSkipButtonButARaceCannot) {
    bootToMainMenu();
    startLevel();
    header->ShowSkipButton(true);
    EXPECT_FALSE(shown(header->buttonSkip));
    // The controller appears after the header has opened, yet the next call succeeds, so the
    // header cannot rely on a lookup made on entry.
    engine::createObject("Balance").addComponent<FakeBalance>();
    header->ShowSkipButton(true);
    EXPECT_TRUE(shown(header->buttonSkip));
    header->ShowSkipButton(false);
    EXPECT_FALSE(shown(header->buttonSkip));
}

TEST_F(HeaderInGameTest, ThePauseButtonWaitsForTheHeaderToOpen) {
    bootToMainMenu();
    // Starting through the manager catches the header before it is ready, and the assertion below
    // confirms that premise.
    game().StartLevel();
    ASSERT_FALSE(header->isReady);
    header->Pause();
    // A press that was wrongly accepted gets a frame to bring up its popup.
    frames(1);
    EXPECT_TRUE(popups().empty());
    ASSERT_TRUE(runUntil([&] { return header->isReady && game().isLevelStarted(); }));
    header->Pause();
    ASSERT_TRUE(runUntil([&] { return pausePopup->isReady; }));
    EXPECT_EQ(popups(), std::vector<std::string>{"PausePopup"});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(HeaderInGameTest, TheTutorialHandSwingsBetweenItsBoundsAndStandsStillWhenPaused) {
    bootToMainMenu();
    showPage("HeaderInGame");
    header->moveSpeed = 600.0f;  // 10 units a frame
    header->tuto->setActive(true);
    float lowest = 0.0f, highest = 0.0f;
    bool turnedAtTheRight = false;
    // From -300 to 300 and back is 1200 units, about 120 frames at 10 a frame, so 200 frames pass
    // both bounds from any start between them.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        const float x = header->moveHand->transform().localPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        // The direction flips again at the left bound, so a turn seen once has to be remembered.
        turnedAtTheRight = turnedAtTheRight || header->moveDirection < 0.0f;
    }
    EXPECT_TRUE(turnedAtTheRight);
    EXPECT_LE(highest, 310.0f + 1e-3f) << "past the bound by at most one step";
    EXPECT_GE(lowest, -310.0f - 1e-3f);
    EXPECT_LT(lowest, -300.0f) << "turned back at the left bound too";

    engine::Time::setTimeScale(0.0f);
    const float before = header->moveHand->transform().localPosition().x;
    frames(10);
    EXPECT_EQ(header->moveHand->transform().localPosition().x, before);
    // The clock must run again here, or a stopped clock alone would explain why the hidden hand
    // stands still.
    engine::Time::setTimeScale(1.0f);

    header->tuto->setActive(false);
    frames(10);
    EXPECT_EQ(header->moveHand->transform().localPosition().x, before) << "hidden hint";
}

}  // namespace
}  // namespace BrumelGame::tests

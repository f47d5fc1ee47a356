// The game manager's level flow: start, countdown, win, loss, revive and pause.
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/GameServicesKit.h"
#include "framework/menus/MenuManager.h"
#include "framework/services/AnalyticsManager_HostImpl.h"
#include "game/flow/GameManager.h"
#include "game/flow/InGameHud.h"
#include "game/flow/LevelRace.h"

namespace BrumelGame {

namespace {

// onFrame() changes "READY!" to "GOOO!" when 1 second is left, so a value of 1 or less here would
// never show the second text.
constexpr float kCountdownSeconds = 2.0f;

// Null in a level without a race controller; the caller then skips its race step and the rest of
// the flow goes on.
LevelRace* levelRace() {
    LevelRace* race = LevelRace::Instance();
    if (!race)
        engine::log("No race controller in the level");
    return race;
}

}  // namespace

// Only the first half of the start: levelStarted stays as it is until OnLevelHeaderShown() runs,
// so from the menu, a win, loss or pause arriving before that is ignored. The score is not reset
// here.
void GameManager::StartLevel() {
    nbGolds = 0;
    const std::int32_t level = _saveDatas.level;
    BrumelGameEngine::AnalyticsManager_HostImpl::Instance()->LevelStart(prefixLevelName +
                                                                        std::to_string(level));
    engine::platform::gameServices().gameStarted(level);
    engine::log("Start Level");
    if (LevelRace* race = levelRace())
        race->PrepareToRace();
    // Stopped before the header is asked for; OnLevelHeaderShown() sets the scale back to 1. If
    // that callback never came, the level would stay frozen.
    engine::Time::setTimeScale(0.0f);
    nbFever = 0;
    BrumelGameEngine::MenuManager::Instance()->ShowMenu("HeaderInGame",
                                                        [this] { OnLevelHeaderShown(); });
}

// Second half of StartLevel(), run by the menu manager once "HeaderInGame" is shown. It binds the
// header first, because the coin, fever and countdown displays all go through boundHud().
void GameManager::OnLevelHeaderShown() {
    BrumelGameEngine::Menu* current = BrumelGameEngine::MenuManager::Instance()->CurrentMenu.get();
    // The cast is only a test: a current page that does not implement InGameHud leaves hud empty.
    hud = dynamic_cast<InGameHud*>(current) ? current : nullptr;
    if (InGameHud* header = boundHud()) {
        header->SetGoldsText("x0");
        header->SetLevelFill(0.0f);
        if (useStartChrono) {
            header->SetCountdownShown(true);
            header->SetCountdownText("READY!");
        }
    }
    engine::Time::setTimeScale(1.0f);
    timerStartChrono = kCountdownSeconds;
    // Without a countdown the race starts here, since the countdown branch of onFrame() is skipped
    // when useStartChrono is false.
    if (!useStartChrono) {
        if (LevelRace* race = levelRace())
            race->StartRace();
    }
    levelStarted = true;
    canPauseGame = true;
}

void GameManager::onFrame() {
    if (levelStarted && timerStartChrono > 0.0f && useStartChrono) {
        const float before = timerStartChrono;
        timerStartChrono -= engine::Time::deltaTime();
        // True only on the frame that crosses 1 second: going from 1.01 to 0.99 sets the text, and
        // the next frame starts from 0.99 and does not set it again.
        if (before > 1.0f && timerStartChrono <= 1.0f) {
            if (InGameHud* header = boundHud())
                header->SetCountdownText("GOOO!");
        }
        // The timer is now 0 or less, so the outer condition fails on later frames and the race is
        // started once per countdown.
        if (timerStartChrono <= 0.0f) {
            if (InGameHud* header = boundHud())
                header->SetCountdownShown(false);
            // A score kept from before a revive means the race goes on rather than restarts.
            if (LevelRace* race = levelRace()) {
                if (score != 0)
                    race->ContinueRace();
                else
                    race->StartRace();
            }
        }
    }
    // A time scale of 0 means the clock is already stopped by a pause, a lost race or an opening
    // header; the test keeps a second popup from being stacked on top.
    if (engine::input::keyDown(engine::input::Key::P) && engine::Time::timeScale() != 0.0f)
        Pause(true);
}

// Disables the runner's behaviour. A win also clears the RUN and SHOOT flags of the animator; a
// loss passes false and leaves the animation to whatever is playing. Without a race or a runner
// nothing happens.
void GameManager::StopPlayerRunner(bool stopAnimation) {
    LevelRace* race = LevelRace::Instance();
    if (!race)
        return;
    engine::Behaviour* runner = race->playerRunner();
    if (!runner)
        return;
    if (stopAnimation) {
        if (engine::AnimationController* animator = race->playerAnimator()) {
            animator->setBool("RUN", false);
            animator->setBool("SHOOT", false);
        }
    }
    runner->setEnabled(false);
}

// The record still holds the level just played, which is the one reported; raising it is left to
// the screens.
void GameManager::EndOfLevel() {
    if (!levelStarted)
        return;
    engine::log("End Of Level");
    engine::platform::AnalyticsData data{{"golds", std::int64_t{nbGolds}},
                                         {"nbKills", std::int64_t{score}}};
    BrumelGameEngine::AnalyticsManager_HostImpl::Instance()->LevelComplete(
        prefixLevelName + std::to_string(_saveDatas.level), data);
    engine::platform::gameServices().gameFinished(true, nbGolds);
    levelStarted = false;
    // Ends a countdown still running, so it cannot start the race later.
    timerStartChrono = 0.0f;
    StopPlayerRunner(true);
    auto& menus = *BrumelGameEngine::MenuManager::Instance();
    // Only a popup that is there: hiding from an empty stack is reported as an error.
    if (!menus.StackPopup.empty())
        menus.HidePopup(nullptr, false);
    menus.ShowMenu("EndLevelMenu");
}

// The return value lets callers stop at once on a repeated loss, so one loss gives one popup and
// one fail event. The time scale is left alone: RaceLost() stops the clock itself.
bool GameManager::EndLevelAsLost() {
    if (!levelStarted)
        return false;
    engine::log("Loose");
    levelStarted = false;
    timerStartChrono = 0.0f;
    StopPlayerRunner(false);
    return true;
}

void GameManager::PlayerLoose() {
    if (!EndLevelAsLost())
        return;
    BrumelGameEngine::MenuManager::Instance()->ShowPopup("LooseMenu", false);
    // The failure is named by the bare level number, unlike start and completion.
    BrumelGameEngine::AnalyticsManager_HostImpl::Instance()->LevelFail(
        std::to_string(_saveDatas.level), std::nullopt);
}

void GameManager::RaceLost() {
    // Tested here as well as in PlayerLoose(), because otherwise a late call after a win would
    // still stop the clock.
    if (!levelStarted)
        return;
    engine::Time::setTimeScale(0.0f);
    PlayerLoose();
}

void GameManager::AbandonLevel() {
    if (!EndLevelAsLost())
        return;
    // What the lose popup would have counted on entry.
    nbFailed += 1;
    engine::platform::gameServices().gameFinished(false, nbGolds);
    BrumelGameEngine::AnalyticsManager_HostImpl::Instance()->LevelFail(
        std::to_string(_saveDatas.level), std::nullopt);
}

// Score, coins and fever are kept. A nonzero score makes onFrame() call the race's ContinueRace()
// when the countdown ends; a score of 0 starts the race afresh.
void GameManager::ContinueRace() {
    levelStarted = true;
    timerStartChrono = kCountdownSeconds;
    engine::Time::setTimeScale(1.0f);
    if (LevelRace* race = levelRace())
        race->ReturnPlayerToLastGoodPosition();
    if (InGameHud* header = boundHud()) {
        header->SetCountdownShown(true);
        header->SetCountdownText("READY!");
    }
}

void GameManager::Pause(bool _pause) {
    if (!levelStarted || !canPauseGame)
        return;
    if (_pause) {
        engine::Time::setTimeScale(0.0f);
        BrumelGameEngine::MenuManager::Instance()->ShowPopup("PausePopup", false);
    } else {
        // Only the clock is set going again; the popup is not hidden here.
        engine::Time::setTimeScale(1.0f);
    }
}

// Coming back does not resume the level; that takes a Pause(false). A clock already at 0 is left
// as it is, so no second popup opens.
void GameManager::onAppPaused(bool paused) {
    if (paused && engine::Time::timeScale() != 0.0f)
        Pause(true);
}

}  // namespace BrumelGame

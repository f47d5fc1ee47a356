#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "framework/core/Singleton.h"
#include "framework/menus/Menu.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/flow/SaveDatas.h"

namespace BrumelGame {

class InGameHud;
class LevelRace;
class ProgressBar;

// The game's central manager. It carries the player from the boot scene "entryScene" to the
// level scene of the saved level and the main menu, starts a level when play is pressed and
// counts it down, keeps the level's coins ("golds"), fever gauge and score, ends the level as
// won or lost, pauses, returns to the main menu through the scene "Loading", keeps the
// progress record of "playerInfo.dat" and the three reminders of the notification manager.
//
// Level state: menu (levelStarted false, time scale 1) -> starting (StartLevel until the
// header has opened, time scale 0) -> counting down and playing (levelStarted true) ->
// won (EndOfLevel) or lost (PlayerLoose), then QuitToMainMenu back to the menu. Pause sits
// on top of playing. EndOfLevel, PlayerLoose and Pause do nothing outside the started state,
// so a second end, or a loss after a win, is ignored.
//
// The race controller and the in-game header are reached through LevelRace and InGameHud;
// a level without them skips those steps.
class GameManager : public BrumelGameEngine::Utility::Singleton<GameManager> {
    ENGINE_TYPE("BrumelGame::GameManager", BrumelGameEngine::Utility::Singleton<GameManager>)
public:
    // The progress record, named in the file as GameManager's nested class.
    using SaveDatas = BrumelGame::SaveDatas;

    static void describe(engine::TypeInfo<GameManager>& t);

    // The game manager if one exists; unlike Instance(), never creates one (level code that
    // also runs in scenes without the boot scene's managers).
    static GameManager* Existing() { return instance.get(); }

    // ---- editor settings ----
    // Seconds: the least time from the start of boot, or of a return to the main menu, to the
    // main menu.
    float splashDuration = 2.0f;
    int nbFeverMax = 4;      // gauge count that pays the fever bonus
    int nbGoldsByFever = 5;  // coins of one fever bonus
    bool useStartChrono = true;
    int maxSceneCreated = 1;  // number of the last level scene that exists
    int sceneToLoop = 1;      // lowest scene that levels past maxSceneCreated loop back to
    std::vector<int> weaponPrice{0, 50, 200, 400};  // coins, by weapon index
    std::string prefixLevelName = "Level_";
    bool useIoUiElements = false;     // the header shows opponents' names and markers
    bool useFeverUiElements = false;  // the header shows the fever gauge

    // ---- level state ----
    int nbGolds = 0;  // coins of the current level
    int nbFever = 0;  // fever gauge count of the current level
    // Losses since the last win: the lose screen adds 1, the end screen clears it. Not saved.
    int nbFailed = 0;
    // The header page bound when the level started (it implements InGameHud); stays set.
    engine::Ref<BrumelGameEngine::Menu> hud;
    float timerStartChrono = 2.0f;  // countdown seconds left
    bool canPauseGame = true;       // cleared by the player's death
    int score = 0;                  // the level's multiplier (kills, balance bonus)
    // Created by the boot routine and handed to the persistent data manager.
    std::shared_ptr<MyUserDatasManager> myUserDatasManager;

    const SaveDatas& saveDatas() const { return _saveDatas; }
    // Screens raise the level and bank or spend coins on it, then call Save().
    SaveDatas& saveDatas() { return _saveDatas; }
    bool isLevelStarted() const { return levelStarted; }

    // ---- hooks ----
    // Logs "Awake GameManager", claims the singleton and reads the progress record.
    void onCreate() override;
    // Starts the boot routine.
    void onFirstFrame() override;
    // The countdown, and the P key.
    void onFrame() override;
    // Pauses the level when the app goes to the background.
    void onAppPaused(bool paused) override;
    // Moves the reminders forward when the app comes back.
    void onFocusChanged(bool focused) override;

    // ---- level flow ----
    // Begins play of the loaded level: the race is prepared, the clock stops while the header
    // opens, then the countdown runs (or the race starts at once without one).
    void StartLevel();
    // The level is won: the end screen "EndLevelMenu" shows. Only while started.
    void EndOfLevel();
    // The level is lost: the popup "LooseMenu" opens. Only while started.
    void PlayerLoose();
    // A race lost by death or a die zone: the clock stops, then PlayerLoose().
    void RaceLost();
    // Quit from the pause popup: the level ends as lost (fail event, one more failure, as the
    // lose popup would count it) without opening the lose popup. Only while started; the
    // popup then starts QuitToMainMenu.
    void AbandonLevel();
    // Goes on after a loss from the player's last good position, with a new countdown.
    void ContinueRace();
    // Back to the main menu through the scene "Loading", with the (next) level scene loaded
    // behind it. Start it on the game manager; a second start while one runs is ignored.
    engine::Routine QuitToMainMenu();
    // Starts QuitToMainMenu on the game manager (for wired events and popups' callbacks).
    void StartQuitToMainMenu();
    // Pauses (clock stopped, "PausePopup" shown) or resumes. Only while started and
    // canPauseGame.
    void Pause(bool _pause);

    // ---- coins, fever, score ----
    void IncreaseGolds(int nb);
    // Never below 0.
    void DecreaseGolds(int nb);
    // One gauge step; the nbFeverMax-th pays nbGoldsByFever coins and empties the gauge.
    void IncreaseFever();
    void IncreaseScore(int _score);
    // At least 1: a score of 0 is raised to 1 and kept.
    int GetScore();
    void ResetScore();

    // ---- progress record ----
    // Reads "playerInfo.dat" (a new record without one). A level below 1 is taken as 1 with
    // an error line.
    void Load();
    // Writes the record. An error writing it is logged; the record stays in memory.
    void Save();

    // ---- scenes ----
    // The level scene for the saved level (LevelScenes.h).
    std::string LevelSceneName() const;

    // ---- reminders ----
    // Registers the three channels with the notification manager and schedules the
    // reminders. An error is logged and does not stop the boot.
    void InitMobileNotifications();
    // Replaces the reminder stored under the preference key `notificationName` with one due
    // `timeToWait` milliseconds from now. `reschedule` has no effect.
    void ScheduleNotification(const std::string& notificationName, const std::string& title,
                              const std::string& body, double timeToWait,
                              const std::string& channel, bool reschedule,
                              const std::string& smallIcon, const std::string& largeIcon);
    // Cancels the reminder stored under the key, if one is known.
    void CancelNotification(const std::string& notificationName);

private:
    engine::Routine Boot();
    // Loads the saved level's scene beside the others and makes it active, showing the
    // progress on `bar`. A scene that is missing or fails to load is replaced by the first
    // level's, with an error naming it.
    engine::Routine LoadLevelScene(engine::Ref<ProgressBar> bar);
    void OnLevelHeaderShown();
    // PlayerLoose without the popup: the steps both losses share. False when not started.
    bool EndLevelAsLost();
    void StopPlayerRunner(bool stopAnimation);
    void ScheduleReminders();
    void ShowGolds();
    InGameHud* boundHud() const;

    SaveDatas _saveDatas;
    bool levelStarted = false;
    bool quitRunning = false;
};

}  // namespace BrumelGame

// The game manager's description, creation, progress record, coins, fever and score. The
// level flow, the scene changes and the reminders are in the GameManager*.cpp files beside.
#include "game/flow/GameManager.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <string_view>

#include "engine/core/Log.h"
#include "game/flow/InGameHud.h"
#include "game/flow/LevelScenes.h"
#include "game/flow/PlayerInfoFile.h"

namespace BrumelGame {

namespace {

// "x12" or "X3" without reaching the heap: the label copies the view into its own string.
class CountText {
public:
    // The longest int, -2147483648, takes 11 characters, so with the prefix at most 12 of the 16
    // bytes are used and to_chars cannot run out of room. No terminating zero is written; end_
    // marks the end of the text.
    CountText(char prefix, int value) {
        buffer_[0] = prefix;
        end_ = std::to_chars(buffer_ + 1, buffer_ + sizeof buffer_, value).ptr;
    }
    // The view points into this object's buffer, so it must be used before the object goes. A
    // temporary lasts to the end of the full call expression, which is enough for the setters
    // below.
    std::string_view view() const { return {buffer_, static_cast<std::size_t>(end_ - buffer_)}; }

private:
    char buffer_[16];
    char* end_;
};

}  // namespace

// Data names members by these strings, so renaming one breaks the files that use it.
// "QuitToMainMenu" is bound to StartQuitToMainMenu, because calling the routine itself only yields
// an engine::Routine that still has to be started.
void GameManager::describe(engine::TypeInfo<GameManager>& t) {
    t.field("splashDuration", &GameManager::splashDuration, engine::FieldHints{.unit = "s"})
        .field("nbGolds", &GameManager::nbGolds, engine::Usage::Runtime)
        .field("nbFever", &GameManager::nbFever, engine::Usage::Runtime)
        .field("nbFeverMax", &GameManager::nbFeverMax)
        .field("nbGoldsByFever", &GameManager::nbGoldsByFever)
        .field("nbFailed", &GameManager::nbFailed, engine::Usage::Runtime)
        .field("hud", &GameManager::hud, engine::Usage::Runtime)
        .field("levelStarted", &GameManager::levelStarted, engine::Usage::Runtime)
        .field("useStartChrono", &GameManager::useStartChrono)
        .field("timerStartChrono", &GameManager::timerStartChrono, engine::Usage::Runtime)
        .field("maxSceneCreated", &GameManager::maxSceneCreated)
        .field("sceneToLoop", &GameManager::sceneToLoop)
        .field("weaponPrice", &GameManager::weaponPrice)
        .field("prefixLevelName", &GameManager::prefixLevelName)
        .field("useIoUiElements", &GameManager::useIoUiElements)
        .field("useFeverUiElements", &GameManager::useFeverUiElements)
        .field("canPauseGame", &GameManager::canPauseGame, engine::Usage::Runtime)
        .field("score", &GameManager::score, engine::Usage::Runtime)
        .method("StartLevel", &GameManager::StartLevel)
        .method("EndOfLevel", &GameManager::EndOfLevel)
        .method("PlayerLoose", &GameManager::PlayerLoose)
        .method("RaceLost", &GameManager::RaceLost)
        .method("AbandonLevel", &GameManager::AbandonLevel)
        .method("ContinueRace", &GameManager::ContinueRace)
        .method("QuitToMainMenu", &GameManager::StartQuitToMainMenu)
        .method("Pause", &GameManager::Pause)
        .method("IncreaseGolds", &GameManager::IncreaseGolds)
        .method("DecreaseGolds", &GameManager::DecreaseGolds)
        .method("IncreaseFever", &GameManager::IncreaseFever)
        .method("IncreaseScore", &GameManager::IncreaseScore)
        .method("ResetScore", &GameManager::ResetScore)
        .method("Save", &GameManager::Save);
}

void GameManager::onCreate() {
    engine::log("Awake GameManager");
    Singleton<GameManager>::onCreate();
    Load();
}

// Replaces the record in memory, so progress changed since the last Save() is lost. The corrected
// level stays in memory until something saves it.
void GameManager::Load() {
    _saveDatas = PlayerInfoFile::load();
    if (_saveDatas.level < 1) {
        // A damaged or hand-edited file: no scene or analytics name exists below level 1.
        engine::logError("The saved level " + std::to_string(_saveDatas.level) + " in " +
                         PlayerInfoFile::path().string() + " is below 1: playing level 1");
        _saveDatas.level = 1;
    }
}

void GameManager::Save() {
    // Save() is called from screens in mid-flow; a failed write must not unwind through them.
    try {
        PlayerInfoFile::save(_saveDatas);
    } catch (const std::exception& e) {
        engine::logError(std::string("The progress could not be saved: ") + e.what());
    }
}

std::string GameManager::LevelSceneName() const {
    // The qualified name picks the free function of LevelScenes.h; unqualified, the call would
    // find this member instead.
    return BrumelGame::LevelSceneName(
        prefixLevelName, SceneNumberForLevel(_saveDatas.level, maxSceneCreated, sceneToLoop));
}

// Null when no page is bound, when the bound page is gone, or when it does not implement
// InGameHud. Callers test the result and skip the display, while the counts still change.
InGameHud* GameManager::boundHud() const {
    return dynamic_cast<InGameHud*>(hud.get());
}

void GameManager::ShowGolds() {
    if (InGameHud* header = boundHud())
        header->SetGoldsText(CountText('x', nbGolds).view());
}

void GameManager::IncreaseGolds(int nb) {
    nbGolds += nb;
    ShowGolds();
}

void GameManager::DecreaseGolds(int nb) {
    // Spending more than there is empties the purse: 3 coins less 5 gives 0, not -2.
    nbGolds = std::max(0, nbGolds - nb);
    ShowGolds();
}

// With nbFeverMax 4 and nbGoldsByFever 5, three calls fill the gauge to 0.25, 0.5 and 0.75; the
// fourth reaches 4, pays 5 coins and sets the count back to 0.
void GameManager::IncreaseFever() {
    nbFever += 1;
    InGameHud* header = boundHud();
    // A maximum of 0 would divide by zero. The count is at least 1 here when it starts from 0, so
    // such a gauge never pays either.
    if (header && nbFeverMax != 0)
        header->SetFeverFill(static_cast<float>(nbFever) / static_cast<float>(nbFeverMax));
    if (nbFever != nbFeverMax)
        return;
    IncreaseGolds(nbGoldsByFever);
    nbFever = 0;
    if ((header = boundHud())) {
        header->SetFeverFill(0.0f);
        header->PlayCollectAnimation();
    }
}

void GameManager::IncreaseScore(int _score) {
    score += _score;
    if (InGameHud* header = boundHud())
        header->SetScoreText(CountText('X', score).view());
}

// The raised value is stored, so this getter has a lasting effect: at the end of a countdown
// onFrame() takes a nonzero score as a race to continue, until ResetScore() puts 0 back. The
// header's label is not refreshed.
int GameManager::GetScore() {
    if (score == 0)
        score = 1;
    return score;
}

void GameManager::ResetScore() {
    score = 0;
    if (InGameHud* header = boundHud())
        header->SetScoreText("X0");
}

}  // namespace BrumelGame

/*
 * Fills the game's sections of a JSON report: save, user, level and race. Registration ties each
 * name to a function that reads live state from GameManager or RaceRunners and writes it into the
 * value it is handed. When the source object does not exist, the function returns and leaves that
 * value untouched. The ordered JSON type keeps keys in the order they are inserted here.
 */
#include "game/GameReport.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/ReportSections.h"
#include "engine/core/Preferences.h"
#include "framework/core/FrameworkReport.h"
#include "game/flow/GameManager.h"
#include "game/flow/MyUserDatasManager.h"
#include "game/race/RaceRunners.h"

namespace BrumelGame {

namespace {

using Json = nlohmann::ordered_json;

void saveSection(Json& value) {
    const GameManager* game = GameManager::Existing();
    if (game == nullptr)
        return;
    const SaveDatas& save = game->saveDatas();
    value = {{"level", save.level}, {"coins", save.coins}, {"no_ads", save.no_ads}};
}

void userSection(Json& value) {
    const GameManager* game = GameManager::Existing();
    // The user data sits behind its own reference, which is tested separately from the manager
    // before it is followed.
    if (game == nullptr || !game->myUserDatasManager)
        return;
    const auto& data = game->myUserDatasManager->mSaveUserData;
    // An unset weaponUnlocked is written as null, so the key is present either way.
    value["weaponUnlocked"] = data.weaponUnlocked ? Json(*data.weaponUnlocked) : Json(nullptr);
    value["nbGamePlayed"] = data.nbGamePlayed;
    // Read from the preferences, not from the user data, with 0 when nothing is stored.
    value["weaponSelected"] = engine::Preferences::getInt("WeaponSelected", 0);
}

void levelSection(Json& value) {
    const GameManager* game = GameManager::Existing();
    if (game == nullptr)
        return;
    value = {{"levelStarted", game->isLevelStarted()},
             {"nbGolds", game->nbGolds},
             {"nbFever", game->nbFever},
             {"score", game->score},
             {"nbFailed", game->nbFailed},
             {"canPauseGame", game->canPauseGame}};
}

void raceSection(Json& value) {
    const RaceRunners* race = RaceRunners::Instance();
    if (race == nullptr)
        return;
    std::vector<RunnerState> runners;
    race->listRunners(runners);
    // Created as an array so that a race without runners reports [] and not null.
    Json list = Json::array();
    for (const RunnerState& runner : runners) {
        list.push_back({{"name", runner.name},
                        {"player", runner.player},
                        {"life", runner.life},
                        {"maxLife", runner.maxLife},
                        {"alive", runner.alive},
                        {"position", runner.position}});
    }
    value = {{"runners", list}};
}

}  // namespace

void registerGameReportSections() {
    BrumelGameEngine::registerFrameworkReportSections();
    engine::report::registerSection("save", saveSection);
    engine::report::registerSection("user", userSection);
    engine::report::registerSection("level", levelSection);
    engine::report::registerSection("race", raceSection);
}

}  // namespace BrumelGame

// The game manager's scene changes: the boot routine from "entryScene" to the main menu, and
// the return to the main menu through the scene "Loading".
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/menus/MenuManager.h"
#include "framework/persistence/PersistentDatasManager.h"
#include "framework/resources/PoolObjectManager.h"
#include "framework/services/AdsManager_HostAdsImpl.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelScenes.h"
#include "game/menus/ProgressBar.h"

namespace BrumelGame {

namespace {

constexpr std::string_view kBootScene = "entryScene";
constexpr std::string_view kLoadingScene = "Loading";

// Uses real time, which goes on while the time scale is 0.
double secondsSince(double realStart) {
    return engine::Time::realtimeSinceStartup() - realStart;
}

// Clears a flag when the routine ends or is stopped with its owner.
struct RunningFlag {
    // Holds a reference, so the flag must outlive this object; copying is deleted because two
    // copies would both clear it.
    explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
    bool& flag_;
};

// The loading display goes with the boot screen it sits on.
void hideLoadingDisplay(engine::Ref<ProgressBar> bar) {
    // The display may have gone with its scene by the time the menu opens, so the reference is
    // resolved here and an empty one is ignored.
    ProgressBar* found = bar.get();
    if (!found)
        return;
    engine::Transform* parent = found->transform().parent();
    // Hides the whole parent object if there is one, otherwise just the bar's own object.
    engine::SceneObject& hidden = parent ? *parent->sceneObject() : found->sceneObject();
    hidden.setActive(false);
}

}  // namespace

void GameManager::onFirstFrame() {
    startRoutine(Boot());
}

// Sets up the user data and the reminders, then loads the level scene behind the boot screen and
// opens the main menu. The presence of a ProgressBar tells a normal start from a level scene
// opened by itself.
engine::Routine GameManager::Boot() {
    engine::log("Start GameManager");
    co_await engine::nextFrame();

    myUserDatasManager = std::make_shared<MyUserDatasManager>();
    auto& persistence = *BrumelGameEngine::PersistentDatasManager::Instance();
    // The manager must be in place before Load(0), which is asked to load into it.
    persistence.SetUserDatasManager(myUserDatasManager);
    persistence.Load(0);

    InitMobileNotifications();

    const double start = engine::Time::realtimeSinceStartup();
    engine::Ref<ProgressBar> bar = engine::findObjectOfType<ProgressBar>();
    if (!bar) {
        // A level scene opened on its own (designers): play it as it is.
        StartLevel();
    } else {
        if (engine::Scene* loaded = engine::World::current().findScene(LevelSceneName()))
            engine::World::current().setActiveScene(*loaded);  // the scene a quit unloads
        else
            co_await LoadLevelScene(bar);
        engine::SceneManager::current().unloadSceneAsync(kBootScene);
        // splashDuration is a minimum, not an extra wait: with 2 seconds, a load of 0.5 is
        // followed by 1.5 more, and a load of 3 by none.
        const double waited = secondsSince(start);
        if (waited < splashDuration)
            co_await engine::seconds(static_cast<float>(splashDuration - waited));
    }

    // The reference is captured by value because the callback may run after this routine and its
    // locals have ended.
    BrumelGameEngine::MenuManager::Instance()->ShowMenu("MainMenu", [bar] {
        BrumelGameEngine::AdsManager_HostAdsImpl::Instance();
        hideLoadingDisplay(bar);
    });
}

// Makes at most two attempts: the saved level's scene, then the first level's. If that fails too,
// it logs the error and returns with no new active scene, so callers go on to the main menu either
// way.
engine::Routine GameManager::LoadLevelScene(engine::Ref<ProgressBar> bar) {
    engine::SceneManager& scenes = engine::SceneManager::current();
    const std::string fallback = BrumelGame::LevelSceneName(prefixLevelName, 1);
    std::string name = LevelSceneName();
    // Checked up front so that a missing file goes straight to the first level without a load
    // attempt.
    if (name != fallback && !scenes.sceneFileExists(name)) {
        engine::logError("The level scene " + name + " does not exist: loading " + fallback +
                         " instead");
        name = fallback;
    }
    for (;;) {
        const engine::AsyncOperation load = scenes.loadSceneAsync(name, engine::LoadMode::Additive);
        if (ProgressBar* shown = bar.get())
            shown->SetProgress(0.0f);
        // An empty operation skips the wait; the scene lookup below then decides whether the load
        // worked. The bar is resolved anew each frame because it can disappear during the wait.
        while (load && !load.isDone()) {
            if (ProgressBar* shown = bar.get())
                shown->SetProgress(load.progress());
            co_await engine::nextFrame();
        }
        if (engine::Scene* scene = engine::World::current().findScene(name)) {
            // QuitToMainMenu() unloads whichever scene is active, so the level must be made active
            // here.
            engine::World::current().setActiveScene(*scene);
            co_return;
        }
        if (name == fallback) {
            engine::logError("The level scene " + name + " could not be loaded");
            co_return;
        }
        engine::logError("The level scene " + name + " could not be loaded: loading " + fallback +
                         " instead");
        name = fallback;
    }
}

void GameManager::StartQuitToMainMenu() {
    startRoutine(QuitToMainMenu());
}

// Brings in "Loading", unloads the level, loads the scene for the saved level and then shows the
// main menu. The level name is worked out during that load, so a level raised by a screen
// beforehand leads to the next scene.
engine::Routine GameManager::QuitToMainMenu() {
    if (quitRunning) {
        engine::log("Already going back to the main menu");
        co_return;
    }
    // Lives in the routine's frame, so quitRunning is cleared on a normal end and also when the
    // routine is destroyed half-way; otherwise no later quit could start.
    RunningFlag running(quitRunning);
    // Leaving the level ends it, whatever ended it before (a balance skip does not).
    levelStarted = false;
    // Stops onFrame() from finishing a countdown on a level that is being unloaded.
    timerStartChrono = 0.0f;

    engine::SceneManager& scenes = engine::SceneManager::current();
    scenes.loadSceneAsync(kLoadingScene, engine::LoadMode::Additive);
    engine::AsyncOperation unload;
    if (engine::Scene* level = scenes.activeScene())
        unload = scenes.unloadSceneAsync(level->name());
    // Pooled objects are called back while the unload is only requested, before the wait for it to
    // finish.
    if (BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance())
        pool->RepoolAllObject();
    const double start = engine::Time::realtimeSinceStartup();
    while (unload && !unload.isDone())
        co_await engine::nextFrame();

    // Looked up after the level is gone, so the bar found is not one belonging to the old level.
    engine::Ref<ProgressBar> bar = engine::findObjectOfType<ProgressBar>();
    if (ProgressBar* shown = bar.get())
        shown->SetProgress(0.0f);
    co_await engine::nextFrame();
    co_await LoadLevelScene(bar);

    const double waited = secondsSince(start);
    // Waits in real time: a lost race or a pause leaves the time scale at 0, and it is set back to
    // 1 only after this.
    if (waited < splashDuration)
        co_await engine::realSeconds(static_cast<float>(splashDuration - waited));

    scenes.unloadSceneAsync(kLoadingScene);
    engine::Time::setTimeScale(1.0f);
    auto& menus = *BrumelGameEngine::MenuManager::Instance();
    // No popup of the level (lose, pause) stays over the main menu.
    if (!menus.StackPopup.empty())
        menus.HidePopup(nullptr, true);
    menus.ShowMenu("MainMenu");
}

}  // namespace BrumelGame

#pragma once

// A headless world for the game manager: the menus it shows built in code (the in-game header
// records what it is told), the boot scene and level scenes of tests/game/flow/fixtures, a race
// controller that records the game manager's calls, and recorders for analytics and the
// publisher's kit.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/GameServicesKit.h"
#include "engine/scene/SceneManager.h"
#include "framework/menus/Popup.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/InGameHud.h"
#include "game/flow/LevelRace.h"
#include "tests/framework/menus/MenuTestSupport.h"

namespace BrumelGame::tests {

// The game manager's calls on the level's race, in order.
inline std::vector<std::string>& raceCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Names of the scenes whose marker was created, in order: one entry per load.
inline std::vector<std::string>& sceneLoads() {
    static std::vector<std::string> loads;
    return loads;
}

class SceneMarker : public engine::Behaviour {
    ENGINE_TYPE("Test::SceneMarker", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<SceneMarker>&) {}
    void onCreate() override { sceneLoads().push_back(sceneObject().scene()->name()); }
};

class PlayerRunner : public engine::Behaviour {
    ENGINE_TYPE("Test::PlayerRunner", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<PlayerRunner>&) {}
};

class FakeRace : public engine::Behaviour, public LevelRace {
    ENGINE_TYPE("Test::FakeRace", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<FakeRace>&) {}
    engine::Ref<PlayerRunner> runner;

    void onCreate() override {
        LevelRace::Register(*this);
        runner = &engine::createObject("Player", &transform()).addComponent<PlayerRunner>();
    }
    void PrepareToRace() override { raceCalls().push_back("PrepareToRace"); }
    void StartRace() override { raceCalls().push_back("StartRace"); }
    void ContinueRace() override { raceCalls().push_back("ContinueRace"); }
    engine::Behaviour* playerRunner() override { return runner.get(); }
    engine::AnimationController* playerAnimator() override { return nullptr; }
    void ReturnPlayerToLastGoodPosition() override {
        raceCalls().push_back("ReturnPlayerToLastGoodPosition");
    }
};

// The in-game header: what the game manager showed on it.
class HudPage : public BrumelGameEngine::Page, public InGameHud {
    ENGINE_TYPE("Test::HudPage", BrumelGameEngine::Page)
public:
    static void describe(engine::TypeInfo<HudPage>&) {}
    std::string golds, scoreText, countdown;
    bool countdownShown = false;
    float feverFill = -1.0f, levelFill = -1.0f;
    int collectAnimations = 0;

    void SetGoldsText(std::string_view text) override { golds = text; }
    void SetScoreText(std::string_view text) override { scoreText = text; }
    void SetCountdownText(std::string_view text) override { countdown = text; }
    void SetCountdownShown(bool shown) override { countdownShown = shown; }
    void SetFeverFill(float amount) override { feverFill = amount; }
    void SetLevelFill(float amount) override { levelFill = amount; }
    void PlayCollectAnimation() override { ++collectAnimations; }
};

struct RecordedAnalytics final : engine::platform::AnalyticsService {
    std::vector<engine::platform::AnalyticsEvent> events;
    void record(const engine::platform::AnalyticsEvent& event) override { events.push_back(event); }
};

struct RecordedGameServices final : engine::platform::GameServicesKit {
    std::vector<std::string> calls;
    void gameStarted(std::int32_t level) override {
        calls.push_back("started " + std::to_string(level));
    }
    void gameFinished(bool won, std::int32_t coins) override {
        calls.push_back(std::string(won ? "won " : "lost ") + std::to_string(coins));
    }
};

class GameFlowTest : public BrumelGameEngine::tests::MenuTest {
protected:
    // Without the recording screens a test makes the game's own ones (tests/game/menus).
    explicit GameFlowTest(bool recordingScreens = true) {
        registerGameTypes();
        engine::registerType<SceneMarker>();
        engine::registerType<FakeRace>();
        engine::registerType<PlayerRunner>();
        engine::paths::setPackagedDataPath(fixtures());
        engine::platform::setAnalytics(&analytics);
        engine::platform::setGameServices(&gameServices);
        raceCalls().clear();
        sceneLoads().clear();
        // The menus live in a scene of their own, which no scene change unloads.
        world().createScene("UI");
        makeMenu("MainMenu");
        if (!recordingScreens)
            return;
        hud = &makeMenu<HudPage>("HeaderInGame");
        makeMenu("EndLevelMenu");
        makeMenu<BrumelGameEngine::tests::RecordingPopup>("LooseMenu");
        makeMenu<BrumelGameEngine::tests::RecordingPopup>("PausePopup");
    }
    ~GameFlowTest() override {
        engine::platform::setAnalytics(nullptr);
        engine::platform::setGameServices(nullptr);
    }

    static std::filesystem::path fixtures() {
        return std::filesystem::path(BRUMEL_TEST_DATA_DIR) / ".." / "game" / "flow" / "fixtures";
    }

    GameManager& game() { return *GameManager::Existing(); }
    std::string currentPage() {
        BrumelGameEngine::Menu* page = manager().CurrentMenu.get();
        return page ? page->nameID : std::string();
    }
    std::vector<std::string> popups() {
        std::vector<std::string> names;
        for (const auto& popup : manager().StackPopup)
            if (popup)
                names.push_back(popup->nameID);
        return names;
    }
    bool sceneLoaded(std::string_view name) { return world().findScene(name) != nullptr; }
    std::string activeScene() {
        engine::Scene* scene = world().activeScene();
        return scene ? scene->name() : std::string();
    }

    // Loads the boot scene and waits for the main menu.
    void bootToMainMenu() {
        loop.scenes().loadSceneNow("entryScene", engine::LoadMode::Additive);
        ASSERT_TRUE(runUntil([&] { return currentPage() == "MainMenu"; })) << "no main menu";
        frames(2);
    }
    // Presses play and waits until the countdown runs.
    void startLevel() {
        game().StartLevel();
        ASSERT_TRUE(runUntil([&] { return game().isLevelStarted(); })) << "never started";
    }
    // Runs the countdown out.
    void countDown() {
        ASSERT_TRUE(runUntil([&] { return game().timerStartChrono <= 0.0f; })) << "no end";
    }
    void quitToMainMenu() {
        game().StartQuitToMainMenu();
        ASSERT_TRUE(runUntil([&] {
            return currentPage() == "MainMenu" && !sceneLoaded("Loading") &&
                   !manager().isInMenuTransition;
        })) << "never back";
        frames(2);
    }
    std::vector<std::string> analyticsNames(engine::platform::AnalyticsEventKind kind) const {
        std::vector<std::string> names;
        for (const auto& event : analytics.events)
            if (event.kind == kind)
                names.push_back(event.name);
        return names;
    }

    RecordedAnalytics analytics;
    RecordedGameServices gameServices;
    HudPage* hud = nullptr;
};

}  // namespace BrumelGame::tests

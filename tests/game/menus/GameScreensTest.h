/*
 * Prepares game screens that tests can play through without any assets. The constructor registers
 * the test components, fills the coin pool and then creates the menus, whose element pointers are
 * set by the build functions before the menus' own creation code runs. One frame lets everything
 * start, and the launch counter is then zeroed so that only coins taken by a test count. From
 * there a test drives the game through the inherited flow helpers and reads the outcome from the
 * screens, the pool and the list of loaded scenes.
 */
#pragma once

// The game's own screens in the game manager's headless world (tests/game/flow): the in-game
// header, the end screen and the lose and pause popups built in code with the elements they
// drive, an object pool whose "CoinParticles" clones count their launches, and an optional
// balance controller that records the header's calls.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "framework/resources/PoolObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/flow/LevelBalance.h"
#include "game/menus/EndLevelMenu.h"
#include "game/menus/HeaderInGame.h"
#include "game/menus/LooseMenu.h"
#include "game/menus/PausePopup.h"
#include "game/ui/MoveObjectUITo.h"
#include "tests/game/flow/GameFlowTest.h"

namespace BrumelGame::tests {

// Counts the coins handed out by the pool: a clone is activated each time it is taken.
class CoinLaunches : public engine::Behaviour {
    ENGINE_TYPE("Test::CoinLaunches", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<CoinLaunches>&) {}
    // Shared by all clones and kept from one test to the next, so it is zeroed by the fixture and
    // again before each measured flight.
    static inline int launched = 0;
    void onEnabled() override { ++launched; }
};

// Keeps the names of the calls in the order they came, so a test can check sequence as well as
// number. The fixture does not create one; a test that wants a balance adds it.
class FakeBalance : public engine::Behaviour, public LevelBalance {
    ENGINE_TYPE("Test::FakeBalance", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<FakeBalance>&) {}
    std::vector<std::string> calls;
    // Registers itself as soon as it is created, so adding the component is enough for calls made
    // through LevelBalance to arrive here.
    void onCreate() override { LevelBalance::Register(*this); }
    void SkipLevel() override { calls.push_back("SkipLevel"); }
    void Ready() override { calls.push_back("Ready"); }
};

class GameScreensTest : public GameFlowTest {
protected:
    GameScreensTest() : GameFlowTest(false) {
        // Types have to be registered before makePool() and the menus add components.
        engine::registerType<CoinLaunches>();
        engine::registerType<FakeBalance>();
        makePool();
        // The hook runs when the object already carries its menu component, which buildHeader
        // fetches and dereferences, but before the menu's creation code uses the elements.
        header = &makeMenu<Menus::HeaderInGame>(
            "HeaderInGame", {.beforeCreation = [this](engine::SceneObject& o) { buildHeader(o); }});
        endScreen = &makeMenu<Menus::EndLevelMenu>(
            "EndLevelMenu",
            {.beforeCreation = [this](engine::SceneObject& o) { buildEndScreen(o); }});
        loseMenu = &makeMenu<Menus::LooseMenu>("LooseMenu");
        pausePopup = &makeMenu<Menus::PausePopup>("PausePopup");
        frames(1);
        // Drops whatever was counted while the pool and the menus were set up.
        CoinLaunches::launched = 0;
    }

    // Creates a named object under `parent` with one component and returns that component; the
    // builders store its address in the menu's fields.
    template <typename T>
    static T& child(engine::SceneObject& parent, const std::string& name) {
        return engine::createObject(name, &parent.transform()).addComponent<T>();
    }
    static engine::SceneObject& childObject(engine::SceneObject& parent, const std::string& name) {
        return engine::createObject(name, &parent.transform());
    }

    void buildHeader(engine::SceneObject& root) {
        Menus::HeaderInGame& h = *root.getComponent<Menus::HeaderInGame>();
        h.levelText = &child<engine::ui::TextLabel>(root, "Level");
        h.nextLevel = &child<engine::ui::TextLabel>(root, "Next");
        h.nbGoldsText = &child<engine::ui::TextLabel>(root, "Golds");
        h.nbGoldsText->transform().setPosition({500.0f, 40.0f, 0.0f});
        h.currentScore = &child<engine::ui::TextLabel>(root, "Score");
        h.feverElements = &childObject(root, "Fever");
        // The gauge sits under the fever object, so switching that object off hides the gauge too.
        h.fillFever = &child<engine::ui::Image>(*h.feverElements, "Gauge");
        h.fillFever->transform().setPosition({400.0f, 110.0f, 0.0f});
        h.fillLevel = &child<engine::ui::Image>(root, "LevelBar");
        h.startChrono = &child<engine::ui::TextLabel>(root, "Chrono");
        h.controllerContainer = &childObject(root, "Joystick");
        h.ioBattleUiEelements = &childObject(root, "Battle");
        // The pips share one name, as do the labels below, so they are told apart by their index
        // in the vector.
        for (int i = 0; i < 3; ++i)
            h.indic.push_back(&child<engine::ui::Image>(*h.ioBattleUiEelements, "Pip"));
        for (int i = 0; i < 5; ++i)
            h.nameAlive.push_back(&child<engine::ui::TextLabel>(*h.ioBattleUiEelements, "Name"));
        h.buttonSkip = &childObject(root, "Skip");
        h.tuto = &childObject(root, "Tuto");
        h.moveHand = &childObject(*h.tuto, "Hand");
    }

    void buildEndScreen(engine::SceneObject& root) {
        Menus::EndLevelMenu& e = *root.getComponent<Menus::EndLevelMenu>();
        // The total and the coin icon share this panel, so the screen can hide both at once; tests
        // reach it as the parent of `coins`.
        engine::SceneObject& panel = childObject(root, "CoinPanel");
        e.coins = &child<engine::ui::TextLabel>(panel, "Total");
        e.gotoCoins = &childObject(panel, "CoinIcon");
        // The point that flying coins are expected to take as their endPosition.
        e.gotoCoins->transform().setPosition({60.0f, 40.0f, 0.0f});
        e.coinsCollected = &child<engine::ui::TextLabel>(root, "Collected");
        e.score = &child<engine::ui::TextLabel>(root, "Multiplier");
        e.buttonCollect = &child<engine::ui::Button>(root, "Collect");
        e.buttonCollect->transform().setPosition({320.0f, 700.0f, 0.0f});
        e.buttonNext = &child<engine::ui::Button>(root, "Next");
    }

    void makePool() {
        // The model coin lives in a scene of its own, apart from the game's world, and ownership
        // of that scene passes to the Template below.
        auto holder = std::make_unique<engine::Scene>("template:CoinParticles");
        engine::SceneObject& coin = holder->createObject("CoinParticles");
        coin.addComponent<MoveObjectUITo>();
        coin.addComponent<CoinLaunches>();
        coin.addComponent<BrumelGameEngine::PoolObject>().autoPool = true;
        engine::SceneObject& object = engine::createObject("Pool");
        // Switched off while it is being filled in, so the pool manager is not enabled before its
        // templates and amounts are set. Switching it on comes last.
        object.setActive(false);
        pool = &object.addComponent<BrumelGameEngine::PoolObjectManager>();
        pool->objectTemplates = {std::make_shared<engine::Template>(std::move(holder))};
        // Runs parallel to objectTemplates, one amount for each template. 25 clones leave room
        // above the 20 coins that fly at most.
        pool->amountToBuffer = {25};
        object.setActive(true);
    }

    // The clones that are out of the pool, flying or not yet back.
    std::vector<MoveObjectUITo*> coinsOut() const {
        std::vector<MoveObjectUITo*> out;
        // Index 0 is the coin, the pool's only template. Empty slots are skipped, and so are
        // clones waiting in the pool.
        for (const auto& clone : pool->pooledObjects[0])
            if (clone && !clone->isPooled)
                out.push_back(clone->sceneObject().getComponent<MoveObjectUITo>());
        return out;
    }

    // Boots, plays the level and waits until the end screen has opened.
    void winLevel() {
        // Wins with no coins or score added, for tests that only need the end screen open.
        bootToMainMenu();
        startLevel();
        countDown();
        game().EndOfLevel();
        ASSERT_TRUE(runUntil([&] { return endScreen->isReady; })) << "no end screen";
    }

    int loadsOf(const std::string& scene) const {
        return static_cast<int>(std::count(sceneLoads().begin(), sceneLoads().end(), scene));
    }

    // None of these own anything: the objects belong to the engine's world, and the pointers are
    // set once in the constructor.
    BrumelGameEngine::PoolObjectManager* pool = nullptr;
    Menus::HeaderInGame* header = nullptr;
    Menus::EndLevelMenu* endScreen = nullptr;
    Menus::LooseMenu* loseMenu = nullptr;
    Menus::PausePopup* pausePopup = nullptr;
};

}  // namespace BrumelGame::tests

// The trigger props of a race track: designer-wired triggers, coins, die zones, flame jets,
// vegetable patches and the catcher, driven by real physics where the event path matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "framework/resources/PoolObject.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelRace.h"
#include "game/props/ActionOnTrigger.h"
#include "game/props/Coin.h"
#include "game/props/DesactiveObject.h"
#include "game/props/DieZone.h"
#include "game/props/Fire.h"
#include "game/props/PropRunner.h"
#include "game/props/RaceDeaths.h"
#include "game/props/Vegetable.h"
#include "game/race/RaceTrack.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

// Puts each prop of the track in a small scene and touches it, either by walking a runner through
// it with real physics or by calling its handlers directly with a prepared collider. The doubles
// below stand for what the props talk to: a runner with a settable life, a race that counts
// deaths, and a component that counts wired calls. The fixture's builders create objects inactive
// where settings must be in place before activation. With this step length a frame runs one
// physics step, so distances can be counted in frames.
constexpr float kStep = 0.02f;  // one physics step per frame

// A runner as the props see it, with a life to set.
class TestRunner : public engine::Behaviour, public PropRunner {
    ENGINE_TYPE("Test::PropsRunner", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<TestRunner>&) {}
    // Any value above zero counts as living for the props; a test sets 0 for a dead runner.
    int life = 5;
    int lifeLeft() const override { return life; }
};

// The level's race controller: a track laid out by hand, the player's runner, and the deaths
// reported to it.
class TestRace : public RaceTrack, public LevelRace, public RaceDeaths {
    ENGINE_TYPE("Test::PropsRace", BrumelGame::RaceTrack)
public:
    static void describe(engine::TypeInfo<TestRace>&) {}
    // Null until a test assigns it. Props compare the runner that touched them with this one to
    // tell the player from the others.
    engine::Ref<engine::Behaviour> player;
    // Grows only when a death is reported without a runner; a named runner leaves it as it is.
    int unnamedDeaths = 0;

    // Registration on creation is how the props find the race, so a test that never builds one
    // exercises their fallback.
    void onCreate() override { LevelRace::Register(*this); }
    void PrepareToRace() override {}
    void StartRace() override {}
    void ContinueRace() override {}
    engine::Behaviour* playerRunner() override { return player.get(); }
    engine::AnimationController* playerAnimator() override { return nullptr; }
    void ReturnPlayerToLastGoodPosition() override {}
    void PlayerDie(BasePlayerEntity* runner) override {
        if (!runner)
            ++unnamedDeaths;
    }
};

// Counts the calls that wired events make on it.
class Calls : public engine::Behaviour {
    ENGINE_TYPE("Test::PropsCalls", engine::Behaviour)
public:
    static void describe(engine::TypeInfo<Calls>& t) {
        // These names are what the template text and the tests' wiring refer to, so they have to
        // match the strings used there.
        t.method("In", &Calls::In).method("Stay", &Calls::Stay).method("Out", &Calls::Out);
    }
    int in = 0, stay = 0, out = 0;
    void In() { ++in; }
    void Stay() { ++stay; }
    void Out() { ++out; }
};

// Gives each test a registered set of types and an empty level scene, plus builders for the
// manager, the race, runners, templates and the pool.
class TriggerProps : public engine::tests::EngineTest {
protected:
    TriggerProps() {
        // Types are registered before any template text is read, because the text names its
        // components by these type names.
        registerGameTypes();
        engine::registerType<TestRunner>();
        engine::registerType<Calls>();
        world().createScene("Level");
    }
    // The time scale is global and some tests leave it at 0, which would freeze the tests that
    // follow.
    ~TriggerProps() override { engine::Time::setTimeScale(1.0f); }

    void steps(int count) { frames(count, kStep); }

    // A game manager with a started level and no boot.
    GameManager& startedGame() {
        engine::SceneObject& object = engine::createObject("GameManager");
        // The manager is disabled while its object is still inactive, so activating the object
        // does not start its boot. The level is then started by a direct call.
        object.setActive(false);
        GameManager& game = object.addComponent<GameManager>();
        game.setEnabled(false);
        object.setActive(true);
        game.StartLevel();
        return game;
    }

    TestRace& race() {
        engine::SceneObject& object = engine::createObject("Race");
        object.setActive(false);
        TestRace& controller = object.addComponent<TestRace>();
        // Set while the object is inactive, so that activation already finds level loading
        // switched off.
        controller.loadALevel = false;
        object.setActive(true);
        return controller;
    }

    // A kinematic runner walking along +x from `x`, its capsule on a child tagged as given.
    TestRunner& walkingRunner(const std::string& name, float x, const std::string& tag = "Player") {
        // The body sits on the root and the tagged collider on a child, so a prop sees the child's
        // tag and has to look above it for the runner.
        engine::SceneObject& root = engine::createObject(name);
        root.transform().setPosition({x, 0.5f, 0});
        // A kinematic body is not pushed by contacts, so the walker alone decides where the runner
        // is after a given number of steps.
        root.addComponent<engine::Body>().setKinematic(true);
        TestRunner& runner = root.addComponent<TestRunner>();
        root.addComponent<Walker>();
        engine::SceneObject& capsule = engine::createObject(name + " capsule", &root.transform());
        capsule.setTag(tag);
        capsule.addComponent<engine::SphereCollider>().setRadius(0.4f);
        return runner;
    }

    // Moves its body 0.1 along x in each physics step, so a runner that starts at -2 reaches 0
    // after 20 steps.
    class Walker : public engine::Behaviour {
        ENGINE_TYPE("Test::PropsWalker", engine::Behaviour)
    public:
        static void describe(engine::TypeInfo<Walker>&) {}
        void onPhysicsStep() override {
            auto* body = getComponent<engine::Body>();
            // Moving through the body and not the transform lets physics see the motion and raise
            // the trigger events.
            body->movePosition(body->position() + glm::vec3(0.1f, 0, 0));
        }
    };

    static engine::AssetRef<engine::Template> coinTemplate() {
        // The template takes over this scene, so the objects built in it live as long as the
        // template does.
        auto holder = std::make_unique<engine::Scene>("template:Money_Stack Variant");
        engine::SceneObject& root = holder->createObject("Money_Stack Variant");
        root.setTag("Money");
        root.addComponent<Coin>();
        auto& trigger = root.addComponent<engine::SphereCollider>();
        trigger.setRadius(0.5f);
        trigger.setTrigger(true);
        auto& pooled = root.addComponent<BrumelGameEngine::PoolObject>();
        // With this set, a coin that is switched off counts as returned, which the pickup test
        // reads from isPooled.
        pooled.autoPool = true;
        return std::make_shared<engine::Template>(std::move(holder));
    }

    static engine::AssetRef<engine::Template> leavesTemplate() {
        auto holder = std::make_unique<engine::Scene>("template:ParticlesLeaf");
        // The pool component is all the leaves need: it lets the pool hand them out and the test
        // count which ones are out.
        holder->createObject("ParticlesLeaf").addComponent<BrumelGameEngine::PoolObject>();
        return std::make_shared<engine::Template>(std::move(holder));
    }

    BrumelGameEngine::PoolObjectManager& pool(
        std::vector<engine::AssetRef<engine::Template>> templates) {
        engine::SceneObject& object = engine::createObject("Pool");
        // The pool stays inactive until both lists are filled, so it wakes with its templates and
        // amounts ready.
        object.setActive(false);
        auto& manager = object.addComponent<BrumelGameEngine::PoolObjectManager>();
        manager.objectTemplates = std::move(templates);
        // The amounts run parallel to the templates, two clones for each. The size is read from
        // the manager because the parameter has already been moved from.
        manager.amountToBuffer = std::vector<int>(manager.objectTemplates.size(), 2);
        object.setActive(true);
        return manager;
    }

    long plainLines(const std::string& text) const {
        const auto& lines = log.plain();
        // Compares whole lines, so a longer line that merely contains the text is not counted.
        return std::count(lines.begin(), lines.end(), text);
    }
};

// ---- the wired trigger ----

TEST_F(TriggerProps, AWiredTriggerLoadedFromDataFiresOnEntryStayAndExitOfItsTag) {
    // The designer's settings, wired to a component in the same template.
    const auto zone = engine::Template::fromText(R"({
        "name": "Gate",
        "components": [
          { "type": "engine::BoxCollider", "size": [1, 2, 2], "isTrigger": true },
          { "type": "Test::PropsCalls" },
          { "type": "BrumelGame::ActionOnTrigger", "tagToTest": "Player", "oneShotAction": true,
            "touchFrom": "TRIGGER_ONLY",
            "actions": [ { "target": "/Gate#Test::PropsCalls", "method": "In" } ],
            "actionsStay": [ { "target": "/Gate#Test::PropsCalls", "method": "Stay" } ],
            "actionsOut": [ { "target": "/Gate#Test::PropsCalls", "method": "Out" } ] } ] })",
                                                 "Gate.template.json", "Gate");
    // The wiring uses paths within the template, so the clone's trigger has to call the component
    // on the clone itself, which is the one read here.
    engine::SceneObject& gate = engine::instantiate(*zone);
    auto& calls = *gate.getComponent<Calls>();
    auto& trigger = *gate.getComponent<ActionOnTrigger>();
    ASSERT_EQ(trigger.touchFrom, ActionOnTrigger::eTouchFrom::TRIGGER_ONLY);

    walkingRunner("Runner", -3.0f);
    // The untagged crate crosses the same gate half a unit behind, and would double the counts if
    // the tag were not tested.
    walkingRunner("Crate", -3.5f, "Untagged");
    // The runner goes from -3 to 4. Its sphere of 0.4 overlaps the gate from about -0.9 to 0.9,
    // some 18 steps, so there is time to enter, stay and leave.
    steps(70);
    EXPECT_EQ(calls.in, 1);
    EXPECT_EQ(calls.out, 1);
    EXPECT_GT(calls.stay, 5) << "every step inside";
    // Leaving does not clear the mark, so the one-shot stays used up.
    EXPECT_TRUE(trigger._triggered);
}

TEST_F(TriggerProps, TouchFromFiltersEachKindAndOneShotHoldsUntilReset) {
    engine::SceneObject& runnerObject = engine::createObject("Runner");
    runnerObject.setTag("Player");
    engine::Collider& runnerCollider = runnerObject.addComponent<engine::BoxCollider>();
    // The handlers are called directly with a contact that has only its collider set, so no
    // physics is involved here.
    engine::Contact bump;
    bump.collider = &runnerCollider;

    struct Row {
        ActionOnTrigger::eTouchFrom from;
        bool triggers, contacts;
    };
    for (const Row& row : {Row{ActionOnTrigger::eTouchFrom::TRIGGER_AND_COLLIDER, true, true},
                           Row{ActionOnTrigger::eTouchFrom::TRIGGER_ONLY, true, false},
                           Row{ActionOnTrigger::eTouchFrom::COLLIDER_ONLY, false, true}}) {
        SCOPED_TRACE(static_cast<int>(row.from));
        engine::SceneObject& object = engine::createObject("Zone");
        Calls& calls = object.addComponent<Calls>();
        ActionOnTrigger& zone = object.addComponent<ActionOnTrigger>();
        zone.tagToTest = "Player";
        zone.touchFrom = row.from;
        zone.actions.add(calls, "In");
        zone.actionsStay.add(calls, "Stay");
        zone.actionsOut.add(calls, "Out");

        zone.onTriggerEntered(runnerCollider);
        zone.onTriggerStayed(runnerCollider);
        zone.onTriggerLeft(runnerCollider);
        // One call for each of entry, stay and exit makes 3 when triggers are accepted and 0 when
        // they are filtered out.
        EXPECT_EQ(calls.in + calls.stay + calls.out, row.triggers ? 3 : 0);
        zone.onContactBegan(bump);
        zone.onContactStayed(bump);
        zone.onContactEnded(bump);
        // Both kinds together give 2 entries, a single accepted kind gives 1, and stay and exit
        // have to agree with that number.
        EXPECT_EQ(calls.in, int(row.triggers) + int(row.contacts));
        EXPECT_EQ(calls.stay, calls.in);
        EXPECT_EQ(calls.out, calls.in);
    }

    engine::SceneObject& object = engine::createObject("One shot");
    Calls& calls = object.addComponent<Calls>();
    ActionOnTrigger& zone = object.addComponent<ActionOnTrigger>();
    zone.tagToTest = "Player";
    zone.ModifyOneShotAction(true);
    zone.actions.add(calls, "In");
    zone.actionsOut.add(calls, "Out");
    // The first entry uses up the one-shot, while each of the two exits below still calls its
    // action.
    zone.onTriggerEntered(runnerCollider);
    zone.onContactBegan(bump);
    zone.onTriggerLeft(runnerCollider);
    zone.onTriggerLeft(runnerCollider);
    EXPECT_EQ(calls.in, 1) << "a one-shot fires once";
    EXPECT_EQ(calls.out, 2) << "leaving fires regardless";
    zone.Respawn();
    zone.onTriggerEntered(runnerCollider);
    EXPECT_EQ(calls.in, 2) << "fires again after a respawn";
    zone.Reset();
    zone.ModifyOneShotAction(false);
    // The mark is set by hand with the one-shot switched off, which shows that the mark alone
    // blocks an entry.
    zone.ModifyTriggered(true);
    zone.onTriggerEntered(runnerCollider);
    EXPECT_EQ(calls.in, 2) << "a triggered action ignores entries, one-shot or not";
}

// ---- coins ----

TEST_F(TriggerProps, ThePlayersRunnerTakesACoinOnceForOneGoldAndItGoesBackToThePool) {
    GameManager& game = startedGame();
    TestRace& controller = race();
    auto& coins = pool({coinTemplate()});
    // The pool gets one frame to fill before the first coin is asked for.
    steps(1);
    engine::SceneObject* coin = coins.GetObjectForType("Money_Stack Variant", true);
    ASSERT_NE(coin, nullptr);
    coin->transform().setPosition({0, 0.5f, 0});
    // The hero's sphere of 0.4 meets the coin's 0.5 at about x = -0.9, after some 11 steps, so 40
    // steps carry it right through.
    TestRunner& hero = walkingRunner("Hero", -2.0f);
    controller.player = &hero;
    // A second collider of the hero in the same spot: two entries in one step.
    engine::createObject("Hero shield", &hero.transform())
        .addComponent<engine::SphereCollider>()
        .setRadius(0.4f);
    // The shield needs the tag as well, or its entry would be ignored and the double touch would
    // not be tested.
    hero.sceneObject().findChild("Hero shield")->setTag("Player");

    steps(40);
    // Two colliders enter, yet one coin gives one gold, so the first touch has to close the coin
    // to the second.
    EXPECT_EQ(game.nbGolds, 1);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_TRUE(coin->getComponent<BrumelGameEngine::PoolObject>()->isPooled);
    // The pool buffers two clones, so getting this very object back shows that it returned and was
    // not replaced by the spare.
    EXPECT_EQ(coins.GetObjectForType("Money_Stack Variant", true), coin) << "handed out again";
}

TEST_F(TriggerProps, OnlyALivingRunnerTakesACoinAndOnlyThePlayerGains) {
    GameManager& game = startedGame();
    TestRace& controller = race();
    engine::SceneObject& heroObject = engine::createObject("Hero");
    TestRunner& hero = heroObject.addComponent<TestRunner>();
    // Whether a runner earns the gold depends on being this one; other living runners take the
    // coin for nothing.
    controller.player = &hero;

    struct Row {
        const char* who;
        const char* tag;
        int life;
        bool ownRunner;  // the touching capsule's parent is a runner
        bool player;
        bool taken;
        int golds;
    };
    const Row rows[] = {
        {"the player", "Player", 3, true, true, true, 1},
        {"a CPU runner", "Player", 3, true, false, true, 0},
        {"a dead player", "Player", 0, true, true, false, 0},
        {"a bullet", "Bullet", 3, true, true, false, 0},
        {"a form that is no runner", "Player", 3, false, false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.who);
        // The rows share one manager, so the count starts again from zero for each.
        game.nbGolds = 0;
        engine::SceneObject& coinObject = engine::createObject("Coin");
        Coin& coin = coinObject.addComponent<Coin>();
        // The player's rows reuse the hero's object, while the others get a fresh parent that may
        // or may not carry a runner.
        engine::SceneObject& parent = row.player ? heroObject : engine::createObject("Runner");
        TestRunner* runner = row.player ? &hero : nullptr;
        // The last row skips this, which leaves a form with the right tag but no runner above it.
        if (row.ownRunner && !row.player)
            runner = &parent.addComponent<TestRunner>();
        if (runner)
            runner->life = row.life;
        engine::SceneObject& capsule = engine::createObject("Capsule", &parent.transform());
        capsule.setTag(row.tag);
        engine::Collider& collider = capsule.addComponent<engine::SphereCollider>();
        coin.onTriggerEntered(collider);
        // A taken coin is recognised by its object being switched off, since the coins here do not
        // come from a pool.
        EXPECT_EQ(!coinObject.activeSelf(), row.taken);
        EXPECT_EQ(game.nbGolds, row.golds);
        // The hero outlives the rows, so the life of 0 from the dead player's row is undone.
        hero.life = 5;
    }
}

// ---- die zones ----

TEST_F(TriggerProps, ADieZoneReportsAnUnnamedDeathForEachPlayerTouchInEveryForm) {
    TestRace& controller = race();
    engine::SceneObject& lava = engine::createObject("Lava");
    DieZone& zone = lava.addComponent<DieZone>();
    engine::SceneObject& hero = engine::createObject("Hero");
    hero.setTag("Player");
    engine::Collider& heroCollider = hero.addComponent<engine::BoxCollider>();
    engine::SceneObject& crate = engine::createObject("Crate");
    engine::Collider& crateCollider = crate.addComponent<engine::BoxCollider>();

    zone.onTriggerEntered(crateCollider);
    engine::Contact crateBump;
    crateBump.collider = &crateCollider;
    zone.onContactBegan(crateBump);
    EXPECT_EQ(controller.unnamedDeaths, 0) << "only the Player tag counts";

    zone.onTriggerEntered(heroCollider);
    engine::Contact heroBump;
    heroBump.collider = &heroCollider;
    zone.onContactBegan(heroBump);
    // The zone reports each touch, here one as a trigger and one as a contact, and does not filter
    // repeats itself.
    EXPECT_EQ(controller.unnamedDeaths, 2) << "the controller decides the end once";
}

TEST_F(TriggerProps, WithoutARaceControllerADieZoneLosesTheRaceOnceThroughTheGameManager) {
    // No race is built here, so the zone has to turn to the game manager.
    GameManager& game = startedGame();
    engine::SceneObject& lava = engine::createObject("Lava");
    lava.transform().setPosition({0, 0.5f, 0});
    lava.addComponent<DieZone>();
    auto& volume = lava.addComponent<engine::BoxCollider>();
    volume.setSize({1, 1, 1});
    volume.setTrigger(true);
    // The lava reaches 0.5 from its centre and the sphere 0.4, so the hero touches it at -0.9,
    // after about 11 of the 30 steps.
    walkingRunner("Hero", -2.0f);
    walkingRunner("Bot", -2.5f);

    steps(30);
    EXPECT_FALSE(game.isLevelStarted());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the clock stops under the lose popup";
    // The manager writes this line for a loss, so a count of one shows that the loss was handled a
    // single time.
    EXPECT_EQ(plainLines("Loose"), 1) << "two runners in the lava lose the race once";
}

// ---- flames ----

TEST_F(TriggerProps, AFlameJetStartsOffLightsAfterItsPauseAndAlternates) {
    TestRace& controller = race();
    engine::SceneObject& jet = engine::createObject("Flame gate");
    engine::SceneObject& flames = engine::createObject("Flames", &jet.transform());
    Fire& fire = jet.addComponent<Fire>();
    // The flames and both times are set before the first frame, when the jet switches off and
    // begins its countdown.
    fire.fireObj = &flames;
    fire.timeBetweenFire = 1.0f;
    fire.timeToFire = 0.5f;

    // Frames of 0.3 s: the part of a frame past zero is dropped at each switch.
    struct Row {
        int frames;
        bool on;
    };
    const Row rows[] = {
        {1, false},  // first frame: off, 1 s to go (0.7 after the first countdown)
        {2, false},  // 0.1 left
        {1, true},   // -0.2: lit for a full 0.5
        {1, true},   // 0.2 left
        {1, false},  // -0.1: off for a full 1
        {3, false},  // 0.1 left
        {1, true},
    };
    // Adding the component changes nothing yet; it is the first frame that puts the flames out.
    EXPECT_TRUE(flames.activeSelf()) << "before the first frame";
    // The rows continue one countdown. For the first switch, 1 - 3 * 0.3 leaves 0.1, and the
    // fourth frame takes it to -0.2 and lights the jet.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        frames(rows[i].frames, 0.3f);
        EXPECT_EQ(flames.activeSelf(), rows[i].on);
        EXPECT_EQ(fire.state, rows[i].on ? Fire::kFlamesOn : Fire::kFlamesOff);
    }
    // Ten frames have passed and the list still holds one entry, so the jet registers once and not
    // on each frame.
    ASSERT_EQ(controller.levelObjects.size(), 1u) << "registered with the race";
    EXPECT_EQ(controller.levelObjects[0].get(), &fire);

    // The last row left the flames lit with at most half a second to go, so 3 s of running clock
    // would have switched them.
    engine::Time::setTimeScale(0.0f);
    frames(10, 0.3f);
    EXPECT_TRUE(flames.activeSelf()) << "a stopped clock holds the flames";
}

TEST_F(TriggerProps, AFlameJetOnTheDefaultsBurnsTwoSecondsInSix) {
    engine::SceneObject& jet = engine::createObject("Flame gate");
    engine::SceneObject& flames = engine::createObject("Flames", &jet.transform());
    // No race is built in this test, so the jet also has to work with nothing to register with.
    jet.addComponent<Fire>().fireObj = &flames;
    int litFrames = 0;
    for (int i = 0; i < 360; ++i) {  // six seconds at 60 frames a second
        frames(1);
        litFrames += flames.activeSelf();
        // Frame 230 is about 3.8 s in, just short of the four-second pause, which leaves a margin
        // for rounding.
        if (i < 230) {
            ASSERT_FALSE(flames.activeSelf()) << "frame " << i;
        }
    }
    // Two seconds at 60 frames a second are 120 lit frames; the 2 allows for rounding at the
    // switches.
    EXPECT_NEAR(litFrames, 120, 2);
}

// ---- vegetable patch, catcher ----

TEST_F(TriggerProps, AVegetablePatchShedsPooledLeavesAboveTheRunnerOnEntryAndExit) {
    auto& leaves = pool({leavesTemplate()});
    steps(1);
    engine::SceneObject& patch = engine::createObject("Patch");
    patch.transform().setPosition({0, 0.5f, 0});
    patch.addComponent<Vegetable>();
    auto& volume = patch.addComponent<engine::BoxCollider>();
    volume.setSize({1, 1, 1});
    volume.setTrigger(true);
    walkingRunner("Hero", -2.0f);
    // The crate starts at the same place and crosses the patch together with the hero, so the tag
    // is the only difference between them.
    walkingRunner("Crate", -2.0f, "Untagged");

    // Fifty steps take the runners from -2 to 3, past the patch's reach of about 0.9 on both
    // sides, so entry and exit both happen.
    steps(50);
    int shed = 0;
    for (const auto& clone : leaves.pooledObjects[0]) {
        // Clones that are gone or resting in the pool were not shed, so only those handed out are
        // counted.
        if (!clone || clone->isPooled)
            continue;
        ++shed;
        // The runners walk at a height of 0.5, so the leaves belong at 0.5 + 1 = 1.5.
        EXPECT_NEAR(clone->transform().position().y, 1.5f, 1e-4f) << "1 above the runner";
    }
    EXPECT_EQ(shed, 2) << "one burst in, one out; the untagged crate sheds none";
}

TEST_F(TriggerProps, AVegetablePatchWithoutLeavesInThePoolSaysSo) {
    engine::SceneObject& patch = engine::createObject("Patch");
    Vegetable& vegetable = patch.addComponent<Vegetable>();
    engine::SceneObject& hero = engine::createObject("Hero");
    hero.setTag("Player");
    vegetable.onTriggerEntered(hero.addComponent<engine::BoxCollider>());
    // No pool exists here, so one entry has to give exactly one error, and the check below wants
    // the wanted template named in it.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("ParticlesLeaf"), std::string::npos);
}

TEST_F(TriggerProps, TheCatcherSwitchesOffWhateverEntersIt) {
    engine::SceneObject& catcher = engine::createObject("Catcher");
    DesactiveObject& zone = catcher.addComponent<DesactiveObject>();
    engine::SceneObject& stray = engine::createObject("Stray crate");
    // The crate carries no tag, which shows that the catcher does not filter by one.
    zone.onTriggerEntered(stray.addComponent<engine::BoxCollider>());
    EXPECT_FALSE(stray.activeSelf());
    // The catcher switches off the object that entered and stays active itself, ready for the next
    // one.
    EXPECT_TRUE(catcher.activeSelf());
}

}  // namespace
}  // namespace BrumelGame

// The homing mover of the coin effects: arrival distance and speeds scaled by the screen, the
// first burst, the time budget whatever the time scale, and an end forced by deactivation.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "game/ui/GameUiTypes.h"
#include "game/ui/MoveObjectUITo.h"
#include "support/EngineTest.h"

namespace {

// Where the header's coin effect runs its routines.
class Header : public engine::Behaviour {
    ENGINE_TYPE("Test::CoinHeader", engine::Behaviour)
};

constexpr float kFrame = 1.0f / 32.0f;  // steps that add up exactly

class Movers : public engine::tests::EngineTest {
protected:
    Movers() {
        BrumelGame::registerGameUiTypes();
        // The burst's spread is random, so a fixed seed makes every run of a test follow the same
        // path.
        engine::Random::initState(11);
        header = &engine::createObject("Header").addComponent<Header>();
        frames(1, kFrame);  // a frame behind us: the first step reads its real length
    }
    // Time scale and screen size are global and outlive the fixture, so both are put back for
    // whichever test comes next.
    ~Movers() override {
        engine::Time::setTimeScale(1.0f);
        engine::Screen::reset();
    }

    // Each call makes a new coin, but all of them count into the same arrivals, so tests that loop
    // over several movers set it back to zero each round.
    MoveObjectUITo& mover(glm::vec3 start, glm::vec3 end) {
        auto& m = engine::createObject("Coin").addComponent<MoveObjectUITo>();
        m.startPosition = start;
        m.endPosition = end;
        m.callback = [this] { ++arrivals; };
        return m;
    }
    // The routine belongs to the header and not to the coin, so it keeps stepping when the coin is
    // switched off or destroyed. Its first step runs inside this call, which lets tests check the
    // position before any frame has passed.
    void start(MoveObjectUITo& m) { header->startRoutine(m.MoveTo()); }
    static glm::vec3 at(const MoveObjectUITo& m) { return m.transform().position(); }

    Header* header = nullptr;
    int arrivals = 0;
};

TEST_F(Movers, AnEndWithinTheScaledPrecisionIsReachedAtOnceWithoutMoving) {
    struct Case {
        int screenHeight;
        float distance;
        bool atOnce;
    };
    // k = height / 1000: the arrival distance is 0.5 k.
    const Case cases[] = {
        {1920, 0.95f, true}, {1920, 0.97f, false}, {960, 0.47f, true}, {960, 0.49f, false}};
    // Height 1920 gives 0.5 * 1.92 = 0.96, so 0.95 arrives and 0.97 does not. Height 960 gives
    // 0.48, which parts 0.47 from 0.49.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenHeight << " " << c.distance);
        engine::Screen::setSize(c.screenHeight * 9 / 16, c.screenHeight);
        arrivals = 0;
        MoveObjectUITo& m = mover({1.0f, 2.0f, 0.0f}, {1.0f + c.distance, 2.0f, 0.0f});
        start(m);
        EXPECT_EQ(m.isMoving(), !c.atOnce);
        EXPECT_EQ(arrivals, c.atOnce ? 1 : 0);
        EXPECT_EQ(m.sceneObject().activeSelf(), !c.atOnce) << "inactiveWhenEnd";
        if (c.atOnce) {
            // Arrival puts the coin exactly on the end, although it started up to 0.95 away.
            EXPECT_EQ(at(m), m.endPosition);
        } else {
            EXPECT_NE(at(m), m.startPosition) << "the first step moved it";
        }
        engine::destroyImmediate(m.sceneObject());
    }
}

TEST_F(Movers, ItBurstsAwayFromTheTargetThenHomesAtTheScaledSpeed) {
    engine::Screen::setSize(1080, 1920);  // k = 1.92
    MoveObjectUITo& m = mover({0.0f, 0.0f, 5.0f}, {10.0f, 0.0f, -2.0f});
    start(m);
    // Away from the target, give or take the spread, at startForce * k = 9.6 for one frame.
    const glm::vec3 first = at(m) - glm::vec3(0.0f, 0.0f, -2.0f);
    // 9.6 / 32 = 0.3 units. The spread may turn the burst but must not change its length, which is
    // why direction is also checked to be a unit vector.
    EXPECT_NEAR(glm::length(first), 9.6f * kFrame, 1e-5f);
    EXPECT_LT(first.x, 0.0f);
    EXPECT_NEAR(glm::length(m.direction), 1.0f, 1e-5f);
    EXPECT_EQ(at(m).z, -2.0f) << "the start takes the end's depth";
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 before = at(m);
        frames(1, kFrame);
        // 3.84 / 32 = 0.12 units a frame. Five such steps cover 0.6 of the 10 units to the end, so
        // the arrival cannot cut a step short.
        EXPECT_NEAR(glm::distance(before, at(m)), 3.84f * kFrame, 1e-4f) << "moveSpeed * k";
        EXPECT_EQ(at(m).z, -2.0f);
    }
    EXPECT_TRUE(m.isMoving());
}

TEST_F(Movers, AStepIsAtMostATwentiethOfASecond) {
    // The first step reads the length of the frame before it, so the hitch has to come before
    // start.
    frames(1, 0.5f);  // a long hitch
    MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f});
    m.randomizeStart = 0.0f;
    start(m);
    // Without spread the burst goes straight down, as the end lies above. The step is cut from 0.5
    // s to 0.05 s, so the coin moves 0.24 units and not 2.4.
    EXPECT_NEAR(at(m).y, -4.8f * 0.05f, 1e-5f);  // startForce * k (0.96) * the longest step
}

TEST_F(Movers, AMoveThatCannotArriveEndsAfterTwoSecondsOfStepsWhateverTheTimeScale) {
    for (float timeScale : {1.0f, 0.0f, 3.0f}) {
        SCOPED_TRACE(timeScale);
        engine::Time::setTimeScale(timeScale);
        arrivals = 0;
        // At the default speed the coin covers less than 4 units in two seconds, so only the
        // budget can end this move. Scale 0 would stall a budget counted in scaled time, and scale
        // 3 would spend it too early.
        MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f});
        start(m);
        frames(63, kFrame);
        EXPECT_TRUE(m.isMoving());
        EXPECT_GT(glm::distance(at(m), m.endPosition), 400.0f);
        frames(1, kFrame);  // the 64th step of 1/32 s spends the budget
        EXPECT_FALSE(m.isMoving());
        EXPECT_EQ(at(m), m.endPosition);
        EXPECT_EQ(arrivals, 1);
        engine::destroyImmediate(m.sceneObject());
    }
}

TEST_F(Movers, AReachableEndIsReachedByHomingLongBeforeTheBudgetIsSpent) {
    MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f});
    // 10 * 0.96 = 9.6 units a second, or 0.3 a frame. That is less than the arrival distance of
    // 0.48, so a step cannot jump over the end, and the 3.2 units take about a third of a second.
    m.moveSpeed = 10.0f;
    m.inactiveWhenEnd = false;
    start(m);
    frames(32, kFrame);  // one second
    EXPECT_FALSE(m.isMoving());
    EXPECT_EQ(at(m), m.endPosition);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(m.sceneObject().activeSelf());
}

TEST_F(Movers, DeactivatingTheObjectEndsTheMoveAtItsNextStep) {
    MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f});
    start(m);
    frames(3, kFrame);
    m.sceneObject().setActive(false);  // a pooled coin taken back
    // Switching the object off does not call back by itself. The routine notices at its next step,
    // then jumps to the end and reports the arrival once, so whoever waits for the coin is still
    // told.
    EXPECT_EQ(arrivals, 0);
    frames(1, kFrame);
    EXPECT_EQ(at(m), m.endPosition);
    EXPECT_FALSE(m.isMoving());
    EXPECT_EQ(arrivals, 1);
}

TEST_F(Movers, AMoverDestroyedOnTheWayJustEnds) {
    MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f});
    start(m);
    frames(2, kFrame);
    // Unlike deactivation, destruction must not report an arrival. The header's routine outlives
    // the coin, and the extra frames give it the chance to step with its mover gone.
    engine::destroy(m.sceneObject());
    frames(3, kFrame);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(Movers, TheSameSeedGivesTheSamePath) {
    glm::vec3 seen[2];
    for (glm::vec3& position : seen) {
        // Seeding again before each mover gives both the same random draws.
        engine::Random::initState(5);
        MoveObjectUITo& m = mover({0.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f});
        start(m);
        frames(10, kFrame);
        position = at(m);
        engine::destroyImmediate(m.sceneObject());
    }
    EXPECT_EQ(seen[0], seen[1]);
    // Start and end both have y = 0, so only the spread can move the coin off that line. Without
    // this check, two paths with no randomness at all would pass as equal.
    EXPECT_NE(seen[0].y, 0.0f) << "the first burst has some spread";
}

TEST_F(Movers, SettingsLoadFromAFileUnderTheTypesPlainName) {
    world().addLoadedScene(engine::SceneLoader::loadText(R"({ "objects": [ { "name": "Coin",
        "components": [ { "type": "MoveObjectUITo", "startPosition": [1, 2, 3],
            "endPosition": [4, 5, 6], "moveSpeed": 3, "startForce": 7, "randomizeStart": 0.25,
            "precisionEnd": 0.1, "inactiveWhenEnd": false } ] } ] })",
                                                         "coin.scene.json", "Coin"));
    const auto& m = *world().findObject("/Coin")->getComponent<MoveObjectUITo>();
    EXPECT_EQ(m.startPosition, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m.endPosition, glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(m.moveSpeed, 3.0f);
    EXPECT_EQ(m.startForce, 7.0f);
    EXPECT_EQ(m.randomizeStart, 0.25f);
    EXPECT_EQ(m.precisionEnd, 0.1f);
    EXPECT_FALSE(m.inactiveWhenEnd);
    // Loading only fills in the settings; a move begins when MoveTo is run as a routine.
    EXPECT_FALSE(m.isMoving());
}

}  // namespace

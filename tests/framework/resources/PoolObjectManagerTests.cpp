// The object pool: buffering at start, hand-out and the one-frame return, automatic
// returns on a countdown that follows the time scale, run-time templates, and taking
// clones back when their scene goes away, level after level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"
#include "framework/core/FrameworkTypes.h"
#include "framework/resources/PoolObjectManager.h"
#include "support/EngineTest.h"

namespace BrumelGameEngine {
namespace {

// Builds a template in memory: a scene with one root object of the given name, handed over to a
// shared Template. The root gets its own PoolObject only when autoPool is set, and autoPoolAfter
// is ignored otherwise.
engine::AssetRef<engine::Template> makeTemplate(const std::string& name, bool autoPool = false,
                                                float autoPoolAfter = 0.0f) {
    auto holder = std::make_unique<engine::Scene>("template:" + name);
    auto& root = holder->createObject(name);
    if (autoPool) {
        auto& pooled = root.addComponent<PoolObject>();
        pooled.autoPool = true;
        pooled.setAutoPoolAfter(autoPoolAfter);
    }
    return std::make_shared<engine::Template>(std::move(holder));
}

class PoolTest : public engine::tests::EngineTest {
protected:
    // Framework types are registered before a test body runs, so makePool can add its components
    // straight away.
    PoolTest() { registerFrameworkTypes(); }
    // The time scale is static state that outlives a test. The countdown test ends with it at 0.5,
    // so it goes back to 1 here for whatever runs next.
    ~PoolTest() override { engine::Time::setTimeScale(1.0f); }

    // Amounts pair with templates by position, and the list may be shorter: a template without an
    // amount gets the manager's default of 3.
    PoolObjectManager& makePool(std::vector<engine::AssetRef<engine::Template>> templates,
                                std::vector<int> amounts = {}) {
        auto& object = engine::createObject("Pool");
        object.setActive(false);  // settings go in before the creation hook runs
        auto& pool = object.addComponent<PoolObjectManager>();
        pool.objectTemplates = std::move(templates);
        pool.amountToBuffer = std::move(amounts);
        // Activation runs the creation hook, which clones the buffer at once. That is why tests
        // can check the sizes in pooledObjects without running a frame.
        object.setActive(true);
        return pool;
    }

    // Counts the clones of one template that are ready to hand out. An entry whose clone has been
    // destroyed tests false and is skipped; the index must be below pooledObjects.size().
    static int resting(const PoolObjectManager& pool, std::size_t index) {
        int count = 0;
        for (const auto& clone : pool.pooledObjects[index])
            if (clone && clone->isPooled)
                ++count;
        return count;
    }
};

TEST_F(PoolTest, BuffersClonesAtCreationAndTheyRestAFrameLater) {
    auto& pool =
        makePool({makeTemplate("Coin"), makeTemplate("Spark"), makeTemplate("Chunk")}, {5, 0});
    EXPECT_EQ(PoolObjectManager::Instance(), &pool);
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    EXPECT_EQ(pool.pooledObjects[0].size(), 5u);
    EXPECT_EQ(pool.pooledObjects[1].size(), 0u);  // an amount of 0: cloned on demand
    EXPECT_EQ(pool.pooledObjects[2].size(), 3u);  // no amount: the default
    EXPECT_EQ(resting(pool, 0), 0);               // on their way into the container

    frames(1);
    EXPECT_EQ(resting(pool, 0), 5);
    // Once at rest, a clone is an inactive child of the container and keeps the plain template
    // name both as its object name and as its poolName.
    const auto& clone = *pool.pooledObjects[0][0];
    EXPECT_FALSE(clone.sceneObject().activeSelf());
    EXPECT_EQ(clone.transform().parent(), &pool.containerObject->transform());
    EXPECT_EQ(clone.sceneObject().name(), "Coin");
    EXPECT_EQ(clone.poolName, "Coin");
}

TEST_F(PoolTest, AReturnedCloneCanBeHandedOutAgainOnlyFromTheNextFrame) {
    // With a single buffered clone, a request made while that clone is on its way back has nothing
    // to reuse.
    auto& pool = makePool({makeTemplate("Coin")}, {1});
    frames(1);

    // The second argument decides what happens when no clone is resting: false makes a new one,
    // true gives null.
    engine::SceneObject* first = pool.GetObjectForType("Coin", false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &pool.containerObject->transform());  // reused in place

    // The return has two stages: the clone is switched off at once, but counts as resting only
    // after the next frame.
    pool.PoolObject(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.GetObjectForType("Coin", true), nullptr);  // not resting yet, and nothing made
    engine::SceneObject* second = pool.GetObjectForType("Coin", false);
    EXPECT_NE(second, first);  // a new clone, left at the scene root
    EXPECT_EQ(second->transform().parent(), nullptr);
    EXPECT_EQ(pool.pooledObjects[0].size(), 2u);

    frames(1);
    // The second clone is still handed out, so the first is the only one this request can find.
    EXPECT_EQ(pool.GetObjectForType("Coin", true), first);
    // A name without a template gives null even though making new clones is allowed.
    EXPECT_EQ(pool.GetObjectForType("Nothing", false), nullptr);
}

TEST_F(PoolTest, AutomaticReturnsCountDownInScaledTimeTwice) {
    // One clone serves both passes below, so the second pass also proves that the first one
    // brought it back.
    auto& pool = makePool({makeTemplate("DamageText", true, 1.0f)}, {1});
    frames(1);
    const float dt = 1.0f / 60.0f;
    struct Case {
        float timeScale;
        float secondsToExpire;
    };
    // The countdown takes the scaled frame time times the scale again: s² of real time.
    for (const Case& c : {Case{1.0f, 1.0f}, Case{0.5f, 4.0f}}) {
        engine::Time::setTimeScale(c.timeScale);
        engine::SceneObject* text = pool.GetObjectForType("DamageText", true);
        ASSERT_NE(text, nullptr) << c.timeScale;
        // Rounds to whole frames: 1 s gives 60 and 4 s gives 240. At scale 0.5 each frame takes
        // 1/60 * 0.5 * 0.5 = 1/240 s off the one-second life span, hence 240 frames.
        const int expected = static_cast<int>(c.secondsToExpire / dt + 0.5f);
        // Checks just before and just after the expected frame, for example at 58 and 61, so
        // rounding in the summed frame times cannot tip the result.
        frames(expected - 2, dt);
        EXPECT_TRUE(text->activeSelf()) << c.timeScale;
        frames(3, dt);
        EXPECT_FALSE(text->activeSelf()) << c.timeScale;
        // The extra frame lets the clone come to rest; without it the next pass, which accepts
        // only resting clones, would get null.
        frames(1, dt);
        EXPECT_EQ(resting(pool, 0), 1) << c.timeScale;
    }
}

TEST_F(PoolTest, AZeroLifeSpanNeverExpiresButDeactivationStillReturns) {
    auto& pool = makePool({makeTemplate("Bullet", true, 0.0f)}, {1});
    frames(1);
    engine::SceneObject* bullet = pool.GetObjectForType("Bullet", true);
    frames(600);
    EXPECT_TRUE(bullet->activeSelf());
    // Switched off directly, without a call to the manager: for a clone with autoPool,
    // deactivation alone starts the return.
    bullet->setActive(false);
    frames(1);
    EXPECT_EQ(resting(pool, 0), 1);
}

TEST_F(PoolTest, RunTimeTemplatesAreAddedOnceWithTheDefaultBuffer) {
    auto& pool = makePool({});
    auto chunk = makeTemplate("Chunk_Easy_01");
    pool.AddObjectToPool(chunk);
    // A different template object with the same name. Names decide what counts as a duplicate, and
    // the template added first stays.
    pool.AddObjectToPool(makeTemplate("Chunk_Easy_01"));
    ASSERT_EQ(pool.objectTemplates.size(), 1u);
    EXPECT_EQ(pool.objectTemplates[0], chunk);
    EXPECT_EQ(pool.pooledObjects[0].size(), 3u);
}

TEST_F(PoolTest, ASecondManagerStaysInert) {
    auto& first = makePool({makeTemplate("Coin")});
    // The first manager keeps the Instance role. The second builds neither clone lists nor a
    // container, although it has a template to buffer.
    auto& second = makePool({makeTemplate("Coin")});
    EXPECT_EQ(PoolObjectManager::Instance(), &first);
    EXPECT_TRUE(second.pooledObjects.empty());
    EXPECT_FALSE(second.containerObject);
}

TEST_F(PoolTest, RepoolAllTakesClonesBackAndForgetsOnesLostWithTheirScene) {
    auto& pool = makePool({makeTemplate("Coin"), makeTemplate("Spark")}, {3, 1});
    world().keepAcrossLoads(pool.sceneObject());
    frames(1);
    engine::Scene& level = world().createScene("Level_001");
    world().setActiveScene(level);

    // Three requests use up the three buffered clones, so the fourth has to make one and the list
    // grows to four.
    engine::SceneObject* a = pool.GetObjectForType("Coin", false);
    engine::SceneObject* b = pool.GetObjectForType("Coin", false);
    engine::SceneObject* c = pool.GetObjectForType("Coin", false);
    engine::SceneObject* extra = pool.GetObjectForType("Coin", false);  // made in the level scene
    // Moves this clone out of the container and into the level, so the repool has to fetch it back
    // from another scene.
    level.adopt(*b);
    (void)c;

    // Takes back whatever is handed out without being told which clones those are. They still need
    // the following frame before they count as resting.
    pool.RepoolAllObject();
    frames(1);
    EXPECT_EQ(resting(pool, 0), 4);
    EXPECT_EQ(a->transform().parent(), &pool.containerObject->transform());
    EXPECT_EQ(extra->transform().parent(), &pool.containerObject->transform());

    // Level after level: each time the first clone handed out goes with the level.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        engine::Scene& next = world().createScene("Level_00" + std::to_string(round + 1));
        world().setActiveScene(next);
        // At least three coins rest at the start of either round, so both requests reuse clones
        // and the list does not grow.
        engine::SceneObject* lost = pool.GetObjectForType("Coin", false);
        engine::SceneObject* kept = pool.GetObjectForType("Coin", false);
        engine::SceneObject* spark = pool.GetObjectForType("Spark", false);
        next.adopt(*lost);
        // The unload destroys the lost clone at once, so the repool below meets a dead entry ahead
        // of live ones. It has to drop that entry and carry on.
        world().unloadSceneNow(next);
        pool.RepoolAllObject();
        frames(1);
        // One coin is lost per round: 4 - 1 = 3 entries after the first, 4 - 2 = 2 after the
        // second.
        EXPECT_EQ(pool.pooledObjects[0].size(), 4u - round) << "the lost clone is forgotten";
        EXPECT_EQ(resting(pool, 0), 4 - round);
        EXPECT_FALSE(kept->activeSelf()) << "a clone after the lost one still comes back";
        EXPECT_EQ(kept->transform().parent(), &pool.containerObject->transform());
        EXPECT_EQ(resting(pool, 1), 1) << "and so do later templates' clones";
        EXPECT_EQ(spark->transform().parent(), &pool.containerObject->transform());
    }
}

}  // namespace
}  // namespace BrumelGameEngine

// The pieces of a race track: how a chunk snaps onto a hook, the finish line that ends the
// level once, and the level objects a race resets in registration order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ShapeColliders.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/race/FinishLine.h"
#include "game/race/RaceTrack.h"
#include "game/race/TerrainChunk.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

// Fixture for testing the pieces without a generated track. Each test builds its objects by hand
// and calls the components' methods directly, so no scene text, pool or physics step is involved.
class TrackPieces : public engine::tests::EngineTest {
protected:
    TrackPieces() {
        registerGameTypes();
        world().createScene("Level");
    }
    // The time scale is shared by the whole process, so it is put back to 1 for the tests that
    // follow.
    ~TrackPieces() override { engine::Time::setTimeScale(1.0f); }

    // A chunk at (5, 1, 2) whose left hook is 1 behind it and right hook 3 ahead, on x.
    TerrainChunk& chunkWithHooks() {
        // The hooks are children of the chunk, so they follow it when it moves. In world space
        // they start at (4, 1, 2) and (8, 1.5, 2).
        engine::SceneObject& root = engine::createObject("Chunk");
        root.transform().setPosition({5, 1, 2});
        TerrainChunk& chunk = root.addComponent<TerrainChunk>();
        engine::SceneObject& left = engine::createObject("Left", &root.transform());
        left.transform().setLocalPosition({-1, 0, 0});
        engine::SceneObject& right = engine::createObject("Right", &root.transform());
        right.transform().setLocalPosition({3, 0.5f, 0});
        chunk._leftHook = &left;
        chunk._rightHook = &right;
        return chunk;
    }
};

TEST_F(TrackPieces, ConnectToLandsTheOppositeHookOnThePoint) {
    TerrainChunk& chunk = chunkWithHooks();
    EXPECT_EQ(chunk.LeftHook(), glm::vec3(4, 1, 2));
    EXPECT_EQ(chunk.RightHook(), glm::vec3(8, 1.5f, 2));

    // The side tells where the chunk goes relative to the point, so the hook facing the point is
    // the opposite one. The left hook lies at -1 on x from the root, which puts the root at 10 + 1
    // = 11.
    chunk.ConnectTo({10, 0, -4}, Side::Right);  // to the right of the point: its left hook
    EXPECT_EQ(chunk.LeftHook(), glm::vec3(10, 0, -4));
    EXPECT_EQ(chunk.transform().position(), glm::vec3(11, 0, -4));

    // Here the right hook's offset (3, 0.5, 0) is subtracted from the point (0, 2, 0), giving the
    // root (-3, 1.5, 0). The chunk's earlier position plays no part.
    chunk.ConnectTo({0, 2, 0}, Side::Left);  // to the left of the point: its right hook
    EXPECT_EQ(chunk.RightHook(), glm::vec3(0, 2, 0));
    EXPECT_EQ(chunk.transform().position(), glm::vec3(-3, 1.5f, 0));

    // A value outside the enum must leave the chunk where it was, not fall through to one of the
    // two sides.
    chunk.ConnectTo({50, 50, 50}, static_cast<Side>(7));
    EXPECT_EQ(chunk.transform().position(), glm::vec3(-3, 1.5f, 0)) << "no such side";
}

// With no hook set, both hook getters fall back to the chunk's root position, so connecting moves
// the root itself onto the point.
TEST_F(TrackPieces, AChunkWithoutHooksConnectsByItsOwnPosition) {
    engine::SceneObject& root = engine::createObject("Bare");
    root.transform().setPosition({1, 2, 3});
    TerrainChunk& chunk = root.addComponent<TerrainChunk>();
    EXPECT_EQ(chunk.LeftHook(), glm::vec3(1, 2, 3));
    EXPECT_EQ(chunk.RightHook(), glm::vec3(1, 2, 3));
    chunk.ConnectTo({0, 0, 9}, Side::Right);
    EXPECT_EQ(chunk.transform().position(), glm::vec3(0, 0, 9));
}

TEST_F(TrackPieces, ThePlayerCrossingTheFinishEndsTheLevelOnce) {
    engine::SceneObject& managerObject = engine::createObject("GameManager");
    managerObject.setActive(false);
    GameManager& game = managerObject.addComponent<GameManager>();
    game.setEnabled(false);  // no boot: the level is started by hand
    managerObject.setActive(true);

    engine::SceneObject& finishObject = engine::createObject("Finish");
    FinishLine& finish = finishObject.addComponent<FinishLine>();
    std::vector<engine::SceneObject*> cannons;
    // The cannons start inactive, so an active one afterwards shows that the finish switched it
    // on. The third checks that no more than two are used.
    for (const char* name : {"Left cannon", "Right cannon", "Spare"}) {
        engine::SceneObject& cannon = engine::createObject(name);
        cannon.setActive(false);
        finish.confetti.emplace_back(&cannon);
        cannons.push_back(&cannon);
    }
    engine::SceneObject& runner = engine::createObject("Runner");
    runner.setTag("Player");
    engine::Collider& runnerCollider = runner.addComponent<engine::BoxCollider>();
    engine::SceneObject& bullet = engine::createObject("Bullet");
    bullet.setTag("Bullet");
    engine::Collider& bulletCollider = bullet.addComponent<engine::BoxCollider>();

    game.StartLevel();  // no header here: the level starts at once
    ASSERT_TRUE(game.isLevelStarted());
    // The handlers are called by hand with the other object's collider. A bullet must neither end
    // the level nor set off the confetti.
    finish.onTriggerEntered(bulletCollider);
    EXPECT_TRUE(game.isLevelStarted()) << "only the player's tag counts";
    EXPECT_FALSE(cannons[0]->activeSelf());

    // The first call ends the level; the repeated trigger and the contact then arrive when no
    // level is running and must do nothing. The log count below proves it, since isLevelStarted
    // would be false either way.
    finish.onTriggerEntered(runnerCollider);
    finish.onTriggerEntered(runnerCollider);
    engine::Contact touch;
    touch.collider = &runnerCollider;
    finish.onContactBegan(touch);
    EXPECT_FALSE(game.isLevelStarted());
    EXPECT_TRUE(cannons[0]->activeSelf());
    EXPECT_TRUE(cannons[1]->activeSelf());
    EXPECT_FALSE(cannons[2]->activeSelf()) << "two cannons are used";
    std::size_t ends = 0;
    // Each comparison adds 1 for a line that is exactly "End Of Level", so longer lines containing
    // those words are not counted.
    for (const std::string& line : log.plain())
        ends += line == "End Of Level";
    EXPECT_EQ(ends, 1u);

    // Bumping into the finish ends a level too, without confetti.
    cannons[0]->setActive(false);
    // The same finish ends a second level once it has been started, so the limit is one end per
    // started level, not one per finish line.
    game.StartLevel();
    finish.onContactBegan(touch);
    EXPECT_FALSE(game.isLevelStarted());
    EXPECT_FALSE(cannons[0]->activeSelf());
}

// Records its resets into one list.
class Flame : public BrumelGameEngine::LevelObjectBase {
    ENGINE_TYPE("Test::TrackFlame", BrumelGameEngine::LevelObjectBase)
public:
    static void describe(engine::TypeInfo<Flame>&) {}
    // One list is shared by every Flame, so calls from different objects appear in the order they
    // happened. It outlives a test, so a test must clear it before use.
    static std::vector<std::string>& calls() {
        static std::vector<std::string> list;
        return list;
    }
    void Init() override { calls().push_back(sceneObject().name() + " Init"); }
    void Respawn() override { calls().push_back(sceneObject().name() + " Respawn"); }
};

TEST_F(TrackPieces, RegisteredLevelObjectsAreResetInRegistrationOrder) {
    Flame::calls().clear();
    engine::SceneObject& raceObject = engine::createObject("Race");
    raceObject.setActive(false);
    RaceTrack& race = raceObject.addComponent<RaceTrack>();
    // The race has no chunk list, so track loading is turned off while the object is still
    // inactive, before the race can start.
    race.loadALevel = false;
    raceObject.setActive(true);
    // The names run against the order of registration: B is registered before A, so sorting by
    // name would fail the check.
    Flame& second = engine::createObject("B").addComponent<Flame>();
    Flame& first = engine::createObject("A").addComponent<Flame>();
    Flame& gone = engine::createObject("C").addComponent<Flame>();
    engine::createObject("Unregistered").addComponent<Flame>();
    race.AddLevelObjects(&second);
    // A null entry is accepted and leaves no trace in the reset calls.
    race.AddLevelObjects(nullptr);
    race.AddLevelObjects(&first);
    race.AddLevelObjects(&gone);
    // C is destroyed after it was registered, and the frame lets that take effect. Both resets
    // must then skip it rather than reach a dead object.
    engine::destroy(gone.sceneObject());
    frames(1);

    race.InitLevelObjects();
    race.RespawnLevelObjects();
    // Init runs over the whole list before Respawn starts, and the Flame that was never registered
    // does not appear.
    EXPECT_EQ(Flame::calls(),
              (std::vector<std::string>{"B Init", "A Init", "B Respawn", "A Respawn"}));
}

}  // namespace
}  // namespace BrumelGame

// The race track: chunks drawn with the level's seed, cloned from the pool and snapped hook
// to hook up to the finish, the bands of chunks in play, the faults of a short or broken
// chunk list, the sky's shift, and the level objects reset with the race.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/GameTypes.h"
#include "game/flow/GameManager.h"
#include "game/race/RaceTrack.h"
#include "game/race/TrackDraw.h"
#include "support/EngineTest.h"

namespace BrumelGame {
namespace {

using Strings = std::vector<std::string>;

// Track chunk i is 2 + i long, so where a chunk lands tells which chunks came before it.
std::string chunkTemplateText(const std::string& name, float length) {
    // The hook paths start at the clone's root name, so the name passed in must be the template's
    // own. The left hook sits at the chunk's origin and the right one `length` further on z.
    // Chunk_3, of length 5, placed at z -10 therefore offers its next hook at z -5.
    return R"({ "name": ")" + name + R"(",
        "components": [ { "type": "BrumelGame::TerrainChunk",
                          "_leftHook": "/)" +
           name + R"(/Left", "_rightHook": "/)" + name +
           R"(/Right" } ],
        "children": [ { "name": "Left", "transform": { "position": [0, 0, 0] } },
                      { "name": "Right", "transform": { "position": [0, 0, )" +
           std::to_string(length) + R"(] } } ] })";
}

// Fixture that builds small races from text. The constructor registers types, templates, a pool
// and a disabled game manager; openLevel then writes the saved level, loads a scene and steps
// frames until the track stands. Tests read the race's public fields afterwards, or call LoadLevel
// again to compare two builds. The log and the pool live as long as the test, so several races
// opened in one test add to the same records.
class RaceTrackTest : public engine::tests::EngineTest {
protected:
    // Types are registered first because the templates and scenes below name their components by
    // string.
    RaceTrackTest() {
        registerGameTypes();
        // The numbers start at 2 because entry 0 of the race's list is the start piece and entry 1
        // the finish. A chunk's name thus carries its list index, which lets a test match
        // drawnChunks against names.
        for (int i = 2; i < 20; ++i)
            addTemplate(chunkTemplateText("Chunk_" + std::to_string(i), 2.0f + i));
        // The finish has no hooks, so it connects by its own position. Its FinishLine sits on a
        // child, so the race has to look below the chunk's root to find it.
        addTemplate(R"({ "name": "Chunk_Finish",
            "components": [ { "type": "BrumelGame::TerrainChunk" } ],
            "children": [ { "name": "Line", "transform": { "position": [1, 0, 3] },
                            "components": [ { "type": "BrumelGame::FinishLine" } ] } ] })");
        addTemplate(R"({ "name": "Chunk_NoFinish",
            "components": [ { "type": "BrumelGame::TerrainChunk" } ] })");
        // The fixture keeps a pointer to the same material it hands to the library, so a test can
        // read what the race wrote to it.
        sky = std::make_shared<engine::Material>();
        engine::AssetLibrary::instance().add("material", "Sky", sky);

        world().createScene("Level");
        // The pool is inactive while its buffer amount is set, so the value is in place before the
        // component first becomes active.
        engine::SceneObject& pool = engine::createObject("Pool");
        pool.setActive(false);
        pool.addComponent<BrumelGameEngine::PoolObjectManager>().defaultBufferAmount = 1;
        pool.setActive(true);
        // The game manager holds the saved level; its boot is not wanted here.
        engine::SceneObject& manager = engine::createObject("GameManager");
        manager.setActive(false);
        manager.addComponent<GameManager>().setEnabled(false);
        manager.setActive(true);
    }
    // The time scale is static and outlives the test's world. Setting it back to 1 keeps a changed
    // scale from slowing or stopping the next test.
    ~RaceTrackTest() override { engine::Time::setTimeScale(1.0f); }

    // The template is stored under the name found in its own text, which is the name a "template:"
    // reference must use.
    void addTemplate(const std::string& text) {
        auto made = engine::Template::fromText(text, "test template", "");
        engine::AssetLibrary::instance().add("template", made->name(), made);
    }

    // A level scene with the start piece and a race over `chunks` (the list after the start),
    // at saved level `savedLevel`; the track is built in the race's fourth frame.
    RaceTrack& openLevel(int savedLevel, const std::string& chunks,
                         const std::string& raceFields = "") {
        // The saved level must be written before the scene is loaded, since the track is seeded
        // from it while openLevel steps the frames.
        GameManager::Existing()->saveDatas().level = savedLevel;
        // The start piece stands at z -12 with its hook 2 further on, so the first drawn chunk
        // begins at z -10. `chunks` and `raceFields` are pasted in behind existing entries, so
        // each must be empty or begin with a comma.
        const std::string text = R"({ "objects": [
            { "name": "Track", "children": [
                { "name": "Start", "transform": { "position": [0, 0, -12] },
                  "components": [ { "type": "BrumelGame::TerrainChunk", "_rightHook": "/Track/Start/Hook" } ],
                  "children": [ { "name": "Hook", "transform": { "position": [0, 0, 2] } } ] } ] },
            { "name": "Race", "components": [ { "type": "BrumelGame::RaceTrack", "nbChunks": 5,
                "chunkTemplates": ["/Track/Start#BrumelGame::TerrainChunk")" +
                                 chunks + "]" + raceFields + " } ] } ] }";
        world().addLoadedScene(engine::SceneLoader::loadText(text, "Race.scene.json", "Race"));
        RaceTrack* race = world().findObjectOfType<RaceTrack>();
        frames(4);
        return *race;
    }
    // With the start piece in front, the list has 20 entries: start, finish, then Chunk_2 to
    // Chunk_19 at indices 2 to 19.
    static std::string allChunks() {
        std::string list = R"(, "template:Chunk_Finish")";
        for (int i = 2; i < 20; ++i)
            list += R"(, "template:Chunk_)" + std::to_string(i) + "\"";
        return list;
    }
    // A missing chunk becomes a far-off marker position, so two layouts can still be compared
    // entry by entry without following a null pointer.
    static std::vector<glm::vec3> positions(const RaceTrack& race) {
        std::vector<glm::vec3> out;
        for (const auto& chunk : race.placedChunks)
            out.push_back(chunk ? chunk->transform().position() : glm::vec3(-999.0f));
        return out;
    }

    std::shared_ptr<engine::Material> sky;
};

TEST_F(RaceTrackTest, ChunksAreSnappedHookToHookFromTheStartToTheFinish) {
    RaceTrack& race = openLevel(2, allChunks());
    EXPECT_TRUE(log.contains("Max Chunk 6"));
    ASSERT_EQ(race.drawnChunks.size(), 5u);
    ASSERT_EQ(race.placedChunks.size(), 6u) << "five track chunks and the finish";

    // `hook` carries the expected joint through the loop: each chunk's left hook must equal it,
    // then its right hook replaces it. Exact comparison works because the lengths and positions
    // are small whole numbers.
    glm::vec3 hook{0, 0, -10};  // the start piece's right hook
    for (std::size_t i = 0; i < race.placedChunks.size(); ++i) {
        SCOPED_TRACE(i);
        const TerrainChunk* chunk = race.placedChunks[i].get();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->LeftHook(), hook);
        hook = chunk->RightHook();
        // The last placed chunk is the finish, which is not drawn and so has no entry in
        // drawnChunks.
        if (i < race.drawnChunks.size()) {
            EXPECT_EQ(chunk->sceneObject().name(), "Chunk_" + std::to_string(race.drawnChunks[i]));
        }
    }
    EXPECT_EQ(race.placedChunks.back()->sceneObject().name(), "Chunk_Finish");
    ASSERT_TRUE(race.finishLine);
    // The race must hold the finish line of the placed clone, not the one belonging to the
    // template.
    EXPECT_EQ(&race.finishLine->sceneObject(),
              race.placedChunks.back()->sceneObject().findChild("Line"));
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(RaceTrackTest, TheSameLevelBuildsTheSameTrack) {
    RaceTrack& race = openLevel(2, allChunks());
    // Both results are copied, because LoadLevel fills the race's own lists anew.
    const std::vector<int> drawn = race.drawnChunks;
    const std::vector<glm::vec3> laidOut = positions(race);
    race.indexOfRnd = 0;  // a new scene would start the table again
    race.LoadLevel();
    EXPECT_EQ(race.drawnChunks, drawn);
    EXPECT_EQ(positions(race), laidOut);
    EXPECT_EQ(race.indexOfRnd, 5) << "the track reads one entry per chunk";
}

TEST_F(RaceTrackTest, ADesignersForcedLevelSeedsTheTrackWhateverTheSavedLevel) {
    RaceTrack& race = openLevel(1, allChunks(), R"(, "forceLevel": true, "level": 5)");
    const std::vector<int> forced = race.drawnChunks;
    // The saved level moves from 1 to 3 between the two builds while the forced level stays 5, so
    // equal draws show that the saved one is ignored.
    GameManager::Existing()->saveDatas().level = 3;
    race.indexOfRnd = 0;
    race.LoadLevel();
    EXPECT_EQ(race.drawnChunks, forced);

    race.forceLevel = false;  // the saved level seeds it again
    race.indexOfRnd = 0;
    race.LoadLevel();
    // The inequality rests on levels 3 and 5 drawing different chunks. Two seeds may happen to
    // draw the same five, so other levels put here need checking.
    EXPECT_NE(race.drawnChunks, forced);
}

TEST_F(RaceTrackTest, EarlyLevelsDrawOnlyTheEasyChunksAndRegisterOnlyThoseInPlay) {
    struct Case {
        int level;
        int maxChunk;
    };
    // Level 3 is the last of the easy band, 4 the first of the middle one and 9 the first of the
    // last.
    for (const Case c : {Case{3, 6}, Case{4, 14}, Case{9, 20}}) {
        SCOPED_TRACE(c.level);
        RaceTrack& race = openLevel(c.level, allChunks());
        EXPECT_EQ(race.maxChunk, c.maxChunk);
        // Over the whole table, not only the five chunks of one track.
        for (int i = 0; i < RaceTrack::kRandomTableSize; ++i) {
            const int index =
                ChunkIndexForDraw(race.listOfRnd[static_cast<std::size_t>(i)], race.maxChunk);
            ASSERT_GE(index, 2);
            // A draw of exactly 1 would give maxChunk - 1, for example 5 when maxChunk is 6. The
            // bound of 4 therefore also demands that the table holds no 1.
            ASSERT_LE(index, c.maxChunk - 2);
        }
        // openLevel finds its race by type, so the old one must be gone first; the extra frame
        // lets the destruction take effect.
        engine::destroy(race.sceneObject());
        frames(1);
    }
    // Registered in list order, the start piece (in the scene) and unused bands left out.
    const auto& registered = BrumelGameEngine::PoolObjectManager::Instance()->objectTemplates;
    // The pool gathers templates over the three races without repeats: finish and Chunk_2 to 5 at
    // level 3, eight more at level 4 and six at level 9, 5 + 8 + 6 = 19.
    ASSERT_EQ(registered.size(), 19u);
    EXPECT_EQ(registered[0]->name(), "Chunk_Finish");
    EXPECT_EQ(registered[4]->name(), "Chunk_5");
    EXPECT_EQ(registered[5]->name(), "Chunk_6") << "registered by the level-4 track";
}

TEST_F(RaceTrackTest, AnEmptyChunkListInABalanceLevelRegistersNothing) {
    // Level 1 would put 6 entries in play; an empty list has none to register.
    openLevel(1, "", R"(, "loadALevel": false)");
    EXPECT_TRUE(log.contains("Max Chunk 6"));
    // The one entry openLevel adds itself is the start piece, which lies in the scene and is not
    // registered.
    EXPECT_TRUE(BrumelGameEngine::PoolObjectManager::Instance()->objectTemplates.empty());
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(RaceTrackTest, AListTooShortToGenerateIsAnErrorAndBuildsNothing) {
    RaceTrack& race = openLevel(1, R"(, "template:Chunk_Finish")");
    EXPECT_TRUE(race.placedChunks.empty());
    // ASSERT rather than EXPECT, because the next line indexes the first error.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("has 2 entries"), std::string::npos) << log.errors()[0];
}

TEST_F(RaceTrackTest, AFinishChunkWithoutAFinishLineIsNamed) {
    std::string list = allChunks();
    // 12 is the length of "Chunk_Finish". Only the finish entry changes, so five chunks are still
    // drawn and the faulty finish is still placed as the sixth.
    list.replace(list.find("Chunk_Finish"), 12, "Chunk_NoFinish");
    RaceTrack& race = openLevel(1, list);
    EXPECT_FALSE(race.finishLine);
    EXPECT_EQ(race.placedChunks.size(), 6u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Chunk_NoFinish has no active FinishLine"), std::string::npos)
        << log.errors()[0];
}

TEST_F(RaceTrackTest, ATemplateWithoutATerrainChunkIsAFileError) {
    addTemplate(R"({ "name": "Plain" })");
    try {
        // The loader is called directly because the fault must surface while the text is read,
        // before a scene exists. The message has to name the file, the field and the offending
        // reference.
        engine::SceneLoader::loadText(R"({ "objects": [ { "name": "Race", "components": [
            { "type": "BrumelGame::RaceTrack", "chunkTemplates": ["template:Plain"] } ] } ] })",
                                      "Broken.scene.json", "Broken");
        ADD_FAILURE() << "loaded";
    } catch (const engine::DataError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Broken.scene.json"), std::string::npos) << message;
        EXPECT_NE(message.find("chunkTemplates"), std::string::npos) << message;
        EXPECT_NE(message.find("template:Plain has no BrumelGame::TerrainChunk"), std::string::npos)
            << message;
    }
}

TEST_F(RaceTrackTest, TheSkyShiftsOneWidthEveryTwentyLevels) {
    // The offset is the fraction of level / 20: level 25 gives 1.25, hence 0.25. Only the first
    // entry spells out std::pair, which fixes the type for the bare braces after it.
    for (const auto& [level, offset] : {std::pair{10, 0.5f}, {20, 0.0f}, {40, 0.0f}, {25, 0.25f}}) {
        SCOPED_TRACE(level);
        RaceTrack& race = openLevel(level, R"(, "template:Chunk_Finish", "template:Chunk_2")",
                                    R"(, "skyMaterial": "material:Sky")");
        // The four races share one material, so the offset must be set afresh, not added to: after
        // 0.5 at level 10, level 20 has to bring it back to 0.
        EXPECT_FLOAT_EQ(sky->mainTextureOffset.x, offset);
        EXPECT_EQ(sky->mainTextureOffset.y, 0.0f);
        engine::destroy(race.sceneObject());
        frames(1);
    }
}

}  // namespace
}  // namespace BrumelGame

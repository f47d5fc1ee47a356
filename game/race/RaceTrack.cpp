/*
 * Builds a race track by hooking pooled chunks end to end, in an order drawn from a random table
 * seeded by the level number. The opening routine sets how many templates are in play, registers
 * them with the pool, waits some frames, then builds or just measures the track and calls
 * onTrackBuilt. maxChunk links these steps: it limits registration, the draws and what PlaceChunk
 * may ask of the pool, so it must be set first. Beside this, the class keeps the level objects
 * that register themselves and passes resets on to them.
 */
#include "game/race/RaceTrack.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/resources/PoolObjectManager.h"
#include "game/flow/GameManager.h"
#include "game/race/TrackDraw.h"

namespace BrumelGame {

namespace {

// The opening routine builds the track in its fourth frame, once every chunk and prop of the
// scene has had its first frame.
constexpr int kFramesBeforeBuilding = 3;
// The sky goes round once every this many levels.
constexpr int kLevelsPerSkyTurn = 20;
// The start, the finish and at least one track chunk.
constexpr int kLeastTemplatesToGenerate = 3;

// to_chars writes the shortest text that reads back as the same float, such as 0.1 or 12.5, and
// ignores the locale; 32 characters are enough for any float.
std::string decimal(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

void RaceTrack::describe(engine::TypeInfo<RaceTrack>& t) {
    t.field("chunkTemplates", &RaceTrack::chunkTemplates)
        .field("nbChunks", &RaceTrack::nbChunks)
        .field("loadALevel", &RaceTrack::loadALevel)
        .field("forceLevel", &RaceTrack::forceLevel)
        .field("level", &RaceTrack::level)
        .field("mediumSinceChunkNum", &RaceTrack::mediumSinceChunkNum)
        .field("hardSinceChunkNum", &RaceTrack::hardSinceChunkNum)
        .field("mediumSinceLevel", &RaceTrack::mediumSinceLevel)
        .field("hardSinceLevel", &RaceTrack::hardSinceLevel)
        .field("finishLine", &RaceTrack::finishLine)
        .field("skyMaterial", &RaceTrack::skyMaterial)
        .field("maxChunk", &RaceTrack::maxChunk, engine::Usage::Runtime)
        .field("listOfRnd", &RaceTrack::listOfRnd, engine::Usage::Runtime)
        .field("indexOfRnd", &RaceTrack::indexOfRnd, engine::Usage::Runtime)
        .field("initDist", &RaceTrack::initDist, engine::Usage::Runtime)
        .field("levelObjects", &RaceTrack::levelObjects, engine::Usage::Runtime)
        .field("drawnChunks", &RaceTrack::drawnChunks, engine::Usage::Runtime)
        .field("placedChunks", &RaceTrack::placedChunks, engine::Usage::Runtime)
        .method("LoadLevel", &RaceTrack::LoadLevel);
}

std::optional<int> RaceTrack::SavedLevel() {
    if (const GameManager* game = GameManager::Existing())
        return game->saveDatas().level;
    return std::nullopt;
}

void RaceTrack::onFirstFrame() {
    startRoutine(OpeningRoutine());
}

engine::Routine RaceTrack::OpeningRoutine() {
    const ChunkBands bands{mediumSinceChunkNum, hardSinceChunkNum, mediumSinceLevel,
                           hardSinceLevel};
    maxChunk = MaxChunkForLevel(SavedLevel(), static_cast<int>(chunkTemplates.size()), bands);
    engine::log("Max Chunk " + std::to_string(maxChunk));
    RegisterChunksWithPool();

    for (int i = 0; i < kFramesBeforeBuilding; ++i)
        co_await engine::nextFrame();

    // A generated track finds its own finish line in the last chunk; a track laid out in the scene
    // needs finishLine set already to be measured.
    if (loadALevel)
        LoadLevel();
    else if (finishLine)
        MeasureDistanceToFinish();

    onTrackBuilt();

    if (const std::optional<int> saved = SavedLevel(); saved && skyMaterial) {
        // Keeps the fraction of a turn: level 27 gives 27 / 20 = 1.35, so the offset is 0.35, and
        // level 40 gives 0.
        const float turns = static_cast<float>(*saved) / static_cast<float>(kLevelsPerSkyTurn);
        skyMaterial->mainTextureOffset = {turns - std::floor(turns), 0.0f};
    }
}

void RaceTrack::RegisterChunksWithPool() {
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    // maxChunk may exceed the list (an empty list in a balance level): only entries that are
    // there are registered.
    const int count = std::min(maxChunk, static_cast<int>(chunkTemplates.size()));
    for (int i = 0; i < count; ++i) {
        const ChunkTemplate& entry = chunkTemplates[static_cast<std::size_t>(i)];
        if (!entry.asset)
            continue;  // the start piece is placed in the scene, not cloned
        if (!pool) {
            engine::logError("No object pool: the race track's chunks cannot be cloned");
            return;
        }
        pool->AddObjectToPool(entry.asset);
    }
}

// Hands out the table in order and moves the index on; past the end, or with an empty table,
// values come straight from the engine.
float RaceTrack::GetNewRandom() {
    if (indexOfRnd >= 0 && indexOfRnd < static_cast<int>(listOfRnd.size()))
        return listOfRnd[static_cast<std::size_t>(indexOfRnd++)];
    return engine::Random::value();
}

void RaceTrack::LoadLevel() {
    // forceLevel picks the level field over the save; without a save that field is used as well.
    // The same number fills the table with the same values each time.
    const int seed = forceLevel ? level : SavedLevel().value_or(level);
    engine::Random::initState(static_cast<std::uint32_t>(seed));
    listOfRnd.resize(kRandomTableSize);
    for (float& entry : listOfRnd)
        entry = engine::Random::value();

    placedChunks.clear();
    drawnChunks.clear();
    const int templateCount = static_cast<int>(chunkTemplates.size());
    // Entry 0 is the start and entry 1 the finish, so drawn chunks need at least an entry 2. Both
    // counts are tested because maxChunk may differ from the list's length.
    if (templateCount < kLeastTemplatesToGenerate || maxChunk < kLeastTemplatesToGenerate) {
        engine::logError("The race's chunk list has " + std::to_string(templateCount) +
                         " entries, " + std::to_string(maxChunk) +
                         " of them in play: a generated track needs the start, the finish and "
                         "at least one track chunk");
        return;
    }
    // Every index is drawn before any chunk is placed.
    for (int i = 0; i < nbChunks; ++i)
        drawnChunks.push_back(ChunkIndexForDraw(GetNewRandom(), maxChunk));

    glm::vec3 anchorHook = transform().position();
    if (const TerrainChunk* start = chunkTemplates[0].placed.get()) {
        anchorHook = start->RightHook();
    } else {
        engine::logError(
            "The race's chunk list must start with the start piece placed in the "
            "scene: the track starts at the race's own position");
    }
    // Each chunk hangs on the right hook of the one before. If one cannot be placed the hook stays
    // put, so the next chunk closes the gap.
    for (const int index : drawnChunks) {
        if (const TerrainChunk* placed = PlaceChunk(index, anchorHook))
            anchorHook = placed->RightHook();
    }
    const TerrainChunk* finish = PlaceChunk(1, anchorHook);
    if (!finish)
        return;
    // The line belongs to the clone just placed and replaces any set in the scene; even a failed
    // search overwrites it.
    finishLine = finish->sceneObject().getComponentInChildren<FinishLine>();
    if (!finishLine) {
        engine::logError("The finish chunk " + chunkTemplates[1].name() +
                         " has no active FinishLine: the race has no finish");
        return;
    }
    MeasureDistanceToFinish();
}

// Gets a clone from the pool by template name and joins it to anchorHook. Returns nullptr, after
// logging, for an index out of range, an entry without a template, a missing pool or a clone
// without a TerrainChunk.
TerrainChunk* RaceTrack::PlaceChunk(int index, glm::vec3 anchorHook) {
    BrumelGameEngine::PoolObjectManager* pool = BrumelGameEngine::PoolObjectManager::Instance();
    const ChunkTemplate* entry = index >= 0 && index < static_cast<int>(chunkTemplates.size())
                                     ? &chunkTemplates[static_cast<std::size_t>(index)]
                                     : nullptr;
    // Only registered templates (below maxChunk) are in the pool.
    engine::SceneObject* clone = entry && entry->asset && pool && index < maxChunk
                                     ? pool->GetObjectForType(entry->asset->name(), false)
                                     : nullptr;
    TerrainChunk* chunk = clone ? clone->getComponent<TerrainChunk>() : nullptr;
    if (!chunk) {
        engine::logError("No clone of the race's chunk " + std::to_string(index) +
                         (entry ? " (" + entry->name() + ")" : std::string()) +
                         ": it is left out of the track");
        return nullptr;
    }
    chunk->ConnectTo(anchorHook, Side::Right);
    // Successes only, finish included: with nbChunks at 10 and no failure, drawnChunks holds 10
    // and placedChunks 11.
    placedChunks.emplace_back(chunk);
    return chunk;
}

// Measured along x and signed: a finish at x 200 and a player at 5 give 195. With either missing,
// initDist keeps its old value.
void RaceTrack::MeasureDistanceToFinish() {
    const FinishLine* finish = finishLine.get();
    const engine::SceneObject* player = playerRunnerObject();
    if (!finish || !player)
        return;
    initDist = finish->transform().position().x - player->transform().position().x;
    engine::log("dist " + decimal(initDist));
}

void RaceTrack::AddLevelObjects(BrumelGameEngine::LevelObjectBase* obj) {
    if (obj)
        levelObjects.emplace_back(obj);
}

// By index: an object may register another while it is reset.
void RaceTrack::InitLevelObjects() {
    // The size is read again each round, so an object added meanwhile is reset in the same pass;
    // growing the vector could invalidate an iterator. A reference that reads null is skipped.
    for (std::size_t i = 0; i < levelObjects.size(); ++i)
        if (BrumelGameEngine::LevelObjectBase* object = levelObjects[i].get())
            object->Init();
}

void RaceTrack::RespawnLevelObjects() {
    for (std::size_t i = 0; i < levelObjects.size(); ++i)
        if (BrumelGameEngine::LevelObjectBase* object = levelObjects[i].get())
            object->Respawn();
}

}  // namespace BrumelGame

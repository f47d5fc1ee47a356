#pragma once

#include <optional>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Material.h"
#include "framework/level/LevelObjectBase.h"
#include "game/race/ChunkTemplate.h"
#include "game/race/FinishLine.h"
#include "game/race/TerrainChunk.h"

namespace BrumelGame {

// The track of a race level, assembled when the level scene opens: chunk templates drawn with
// a generator seeded by the level number, cloned through the object pool, each snapped onto
// the previous piece's right hook, ending with the finish chunk. The same level number always
// builds the same track. It also keeps the level objects that are reset when a race is
// prepared (Init) and when it goes on after a revive (Respawn).
//
// The race controller derives from it and adds the runners: it overrides onTrackBuilt (the
// runners' set-up, the camera) and playerRunnerObject.
class RaceTrack : public engine::Behaviour {
    ENGINE_TYPE("BrumelGame::RaceTrack", engine::Behaviour)
public:
    static constexpr int kRandomTableSize = 1000;

    static void describe(engine::TypeInfo<RaceTrack>& t);

    // ---- editor settings ----
    // [0] the start piece placed in the scene, [1] the finish chunk (holds the FinishLine),
    // [2..] track chunks from easy to hard.
    std::vector<ChunkTemplate> chunkTemplates;
    int nbChunks = 7;        // track chunks between start and finish
    bool loadALevel = true;  // false: the track laid out in the scene is used
    bool forceLevel = false;
    int level = 1;  // the seed when forceLevel is set (designers)
    int mediumSinceChunkNum = 6;
    int hardSinceChunkNum = 14;
    int mediumSinceLevel = 3;
    int hardSinceLevel = 8;
    // Replaced by the finish chunk's own when the track is generated.
    engine::Ref<FinishLine> finishLine;
    // Its texture shifts by one width every 20 levels.
    engine::AssetRef<engine::Material> skyMaterial;

    // ---- state ----
    int maxChunk = 0;  // chunk list entries in play at this level
    std::vector<float> listOfRnd = std::vector<float>(kRandomTableSize, 0.0f);
    int indexOfRnd = 0;     // next unread entry of listOfRnd; never reset
    float initDist = 1.0f;  // x from the player's runner to the finish line when built
    std::vector<engine::Ref<BrumelGameEngine::LevelObjectBase>> levelObjects;
    // The chunk list indices the last generation drew, and the pieces it placed (the track
    // chunks in order, then the finish chunk).
    std::vector<int> drawnChunks;
    std::vector<engine::Ref<TerrainChunk>> placedChunks;

    // Starts the opening routine. A derived controller that overrides it calls this first.
    void onFirstFrame() override;

    // Seeds the table, draws the chunks and lays them out (the opening routine calls it).
    void LoadLevel();

    // Props that must be reset with the race register before their first frame.
    void AddLevelObjects(BrumelGameEngine::LevelObjectBase* obj);
    // Init() / Respawn() on every registered object still there, in registration order.
    void InitLevelObjects();
    void RespawnLevelObjects();

    // The saved level, or none when there is no game manager (no progress record).
    static std::optional<int> SavedLevel();

protected:
    // After the track is built (or taken from the scene), before the sky is shifted: where the
    // race controller gives the ranking the finish line and sets the runners up.
    virtual void onTrackBuilt() {}
    // The player's runner, whose distance to the finish line is measured; none here.
    virtual engine::SceneObject* playerRunnerObject() { return nullptr; }

private:
    engine::Routine OpeningRoutine();
    void RegisterChunksWithPool();
    float GetNewRandom();
    // Takes a clone of the entry from the pool and snaps it onto `anchorHook`.
    TerrainChunk* PlaceChunk(int index, glm::vec3 anchorHook);
    void MeasureDistanceToFinish();
};

}  // namespace BrumelGame

/*
 * Hands the chunk, finish line and track components to the engine's type registry in a single
 * call.
 */
#include "game/race/RaceTypes.h"

#include "engine/core/TypeInfo.h"
#include "game/race/FinishLine.h"
#include "game/race/RaceTrack.h"
#include "game/race/TerrainChunk.h"

namespace BrumelGame {

void registerRaceTypes() {
    engine::registerType<TerrainChunk>();
    engine::registerType<FinishLine>();
    engine::registerType<RaceTrack>();
}

}  // namespace BrumelGame

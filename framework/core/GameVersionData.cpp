/*
 * Ties the version record to its data file: describe names the fields and Load fetches the record
 * by its resource name.
 */
#include "framework/core/GameVersionData.h"

#include "engine/scene/ResourceRecords.h"

namespace BrumelGameEngine {

// The static constants are left out, so data cannot change them.
void GameVersionData::describe(engine::TypeInfo<GameVersionData>& t) {
    t.field("gameVersion", &GameVersionData::gameVersion)
        .field("streamingAssetsVersion", &GameVersionData::streamingAssetsVersion)
        .field("androidBundleVersion", &GameVersionData::androidBundleVersion)
        .field("iosBuildNumber", &GameVersionData::iosBuildNumber);
}

std::shared_ptr<GameVersionData> GameVersionData::Load() {
    return engine::loadResourceRecord<GameVersionData>(kResourceName);
}

}  // namespace BrumelGameEngine

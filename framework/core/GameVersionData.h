#pragma once

#include <memory>
#include <string>

#include "engine/core/TypeInfo.h"

namespace BrumelGameEngine {

// The game's version figures, a data record shipped in the built-in resources folder as
// "GameVersionData" (resources/GameVersionData.json).
struct GameVersionData {
    ENGINE_ROOT_TYPE("BrumelGameEngine::GameVersionData")

    static constexpr const char* kResourceName = "GameVersionData";

    // Human-readable game version.
    std::string gameVersion = "0.1.0";
    // Version of the downloadable asset packages.
    int streamingAssetsVersion = 1;
    int androidBundleVersion = 1;
    int iosBuildNumber = 1;

    // Current version code of the save data.
    static constexpr int version_code = 64;
    // Reference screen size.
    static constexpr int baseVideoWidth = 640;
    static constexpr int baseVideoHeight = 960;

    static void describe(engine::TypeInfo<GameVersionData>& t);

    // The shipped record; nullptr when the resource is missing. A broken file throws
    // engine::DataError.
    static std::shared_ptr<GameVersionData> Load();
};

}  // namespace BrumelGameEngine

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {

// What a check of a data folder found.
struct DataCheckReport {
    int scenes = 0;
    int templates = 0;
    int controllers = 0;
    int materials = 0;
    int packages = 0;
    // Every error, each naming its file and, where it has them, the object and the field.
    std::vector<DataError> errors;

    bool passed() const { return errors.empty(); }
    // "5 scenes, 12 templates, 4 animation controllers, 9 materials, 2 asset packages: no
    // errors" (or "...: 3 errors").
    std::string summary() const;
};

// Loads every file a level maker writes in the data folder `folder` the way the game does
// and gathers every error instead of stopping at the first (see DataErrorCollector.h):
//   asset packages: package files at the top of the folder (a packaged data folder), and
//                   folders under packages/ (a source assets folder), packed as the build
//                   does; loaded first, so the rest may use their assets as in the game;
//   materials/*.material.json, animations/*.anim.json, templates/*.template.json,
//   scenes/*.scene.json.
// Registered types are those files may name (register the game's before). Needs a World
// (a FrameLoop) for the components it builds. The packaged data folder is `folder` during
// the check and the asset cache is emptied before and after it. A folder that does not
// exist is an error.
DataCheckReport checkDataFolder(const std::filesystem::path& folder);

}  // namespace engine

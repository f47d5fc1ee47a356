#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/DataValue.h"

namespace engine {

class FileReadContext;
class Scene;
class SceneObject;
class Transform;

// Builds inert scenes from scene files. The format, with comments and trailing commas allowed:
//
//   { "objects": [
//       { "name": "Main Camera", "tag": "MainCamera", "layer": 0, "active": true,
//         "keepAcrossLoads": false,
//         "transform": { "position": [0, 5, -9], "rotation": [25, 0, 0], "scale": [1, 1, 1] },
//         "components": [ { "type": "engine::Camera", "fieldOfView": 50 } ],
//         "children": [ ... ] },
//       { "template": "Runner_CPU", "name": "CPU 1", "transform": { "position": [3, 0, 2] },
//         "override": { "BrumelGame::CpuPlayer": { "maxLife": 6 },
//                       "Body/Gun#BrumelGame::Weapon": { "damage": 2 } } } ] }
//
// "rotation" is euler degrees or {x, y, z, w}. References inside the file are paths from the
// roots ("/Main Camera#engine::Camera"); a path of just "#Type" is the same object.
// Anything wrong throws DataError naming the file, the object path and the field.
class SceneLoader {
public:
    static std::unique_ptr<Scene> loadFile(const std::filesystem::path& file,
                                           std::string sceneName);
    static std::unique_ptr<Scene> loadText(std::string_view text, const std::string& fileLabel,
                                           std::string sceneName);

    // One object entry (and its children) into `scene` under `parent`.
    static SceneObject& buildObject(const DataValue& entry, Scene& scene, Transform* parent,
                                    FileReadContext& ctx);
};

// Reads and parses a data file (see parseData), or throws DataError naming the file.
DataDocument readDataFile(const std::filesystem::path& file);

}  // namespace engine

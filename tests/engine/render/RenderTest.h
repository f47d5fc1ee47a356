#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "support/EngineTest.h"

namespace engine::tests {

// A headless world with one loaded scene and tests/data/render as the packaged data folder.
class RenderTest : public EngineTest {
protected:
    RenderTest() {
        paths::setPackagedDataPath(std::filesystem::path(BRUMEL_TEST_DATA_DIR) / "render");
        world().createScene("Main");
    }

    // Loads a scene file's text into the world as a live scene.
    Scene& loadScene(std::string_view text, const std::string& name = "Level") {
        return world().addLoadedScene(SceneLoader::loadText(text, name + ".scene.json", name));
    }

    // Makes a packaged data folder of the given files (path relative to it, content).
    void usePackagedFiles(std::initializer_list<std::pair<std::string, std::string>> files) {
        const std::filesystem::path root = dataDir / "packaged";
        for (const auto& [name, content] : files) {
            std::filesystem::create_directories((root / name).parent_path());
            std::ofstream(root / name, std::ios::binary) << content;
        }
        paths::setPackagedDataPath(root);
        AssetLibrary::instance().clearCache();
    }
};

}  // namespace engine::tests
